-- The network and archive of a large utility, added to a built (seeded)
-- database: what the speed of the network tree, the archive, the exports and
-- the merges is measured on. Everything is made by sets (generate_series), so
-- even the largest size takes seconds.
--
-- The size factor is read from the setting kalimar.bigdb_factor (SET it
-- first). Factor 100 adds 50 electric networks, 2 000 substations (40 per
-- network), 10 000 lines (5 per substation), 60 000 segments (6 per line) and
-- 50 000 archived calculations (5 per line, so one network has 1 000); factor
-- f adds f/100 of that, at least one network. Names are unique within their
-- parent (and lines within the database), so a merge finds every row again.
-- Every tenth calculation has no tower (a row of the previous generation).
BEGIN;

CREATE TEMP TABLE big_size ON COMMIT DROP AS
SELECT f, greatest(1, f / 2) AS networks, 20 * f / greatest(1, f / 2) AS substations_each
  FROM (SELECT current_setting('kalimar.bigdb_factor')::int AS f) s;

-- What the generated rows reference, numbered from 0 for a cyclic choice.
CREATE TEMP TABLE big_voltage ON COMMIT DROP AS
SELECT vlt_id, row_number() OVER (ORDER BY vlt_id) - 1 AS k FROM VOLTAGE;
CREATE TEMP TABLE big_wire ON COMMIT DROP AS
SELECT t_w_id, row_number() OVER (ORDER BY t_w_id) - 1 AS k FROM TYPEWIRES;
CREATE TEMP TABLE big_scheme ON COMMIT DROP AS
SELECT scheme_id, row_number() OVER (ORDER BY scheme_id) - 1 AS k FROM SCHEME;
CREATE TEMP TABLE big_tower ON COMMIT DROP AS
SELECT id, row_number() OVER (ORDER BY id) - 1 AS k FROM opory;

CREATE TEMP TABLE big_first ON COMMIT DROP AS
SELECT (SELECT coalesce(max(id), 0) FROM STATION) AS station,
       (SELECT coalesce(max(sbs_id), 0) FROM SUBSTATION) AS substation,
       (SELECT coalesce(max(l_id), 0) FROM LINE) AS line;

INSERT INTO STATION (name)
SELECT format('Электрические сети %s', n) FROM big_size, generate_series(1, networks) n ORDER BY n;

CREATE TEMP TABLE big_station ON COMMIT DROP AS
SELECT id, row_number() OVER (ORDER BY id) AS n FROM STATION, big_first WHERE id > big_first.station;

INSERT INTO SUBSTATION (name, bs_id)
SELECT format('ПС %s-%s', st.n, k), st.id
  FROM big_station st, big_size, generate_series(1, substations_each) k
 ORDER BY st.n, k;

CREATE TEMP TABLE big_substation ON COMMIT DROP AS
SELECT s.sbs_id, s.bs_id, row_number() OVER (ORDER BY s.sbs_id) AS n,
       row_number() OVER (PARTITION BY s.bs_id ORDER BY s.sbs_id) AS k,
       count(*) OVER (PARTITION BY s.bs_id) AS each
  FROM SUBSTATION s, big_first WHERE s.sbs_id > big_first.substation;

-- Five lines per substation, each to the next substation of its network.
INSERT INTO LINE (name, sbs_id, sbs_id_2, vlt_id)
SELECT format('ВЛ %s-%s', s.n, j), s.sbs_id, o.sbs_id,
       (SELECT vlt_id FROM big_voltage WHERE big_voltage.k = (s.n + j) % (SELECT count(*) FROM big_voltage))
  FROM big_substation s
  JOIN big_substation o ON o.bs_id = s.bs_id AND o.k = s.k % s.each + 1,
       generate_series(1, 5) j
 ORDER BY s.n, j;

CREATE TEMP TABLE big_line ON COMMIT DROP AS
SELECT l.l_id, l.vlt_id, row_number() OVER (ORDER BY l.l_id) AS n
  FROM LINE l, big_first WHERE l.l_id > big_first.line;

INSERT INTO LINESEGMENT (name, l_id, length, p_count, t_w_id)
SELECT format('Участок %s', j), l.l_id, 2 + (l.n * 7 + j * 3) % 40 + 0.25 * (j % 4), 1 + (l.n + j) % 3,
       (SELECT t_w_id FROM big_wire WHERE big_wire.k = (l.n * 6 + j) % (SELECT count(*) FROM big_wire))
  FROM big_line l, generate_series(1, 6) j
 ORDER BY l.n, j;

-- The segment texts of a calculation name each segment's wire type, as the
-- task page writes them; the wind speed differs from calculation to
-- calculation (%V stands for it until then).
CREATE TEMP TABLE big_texts ON COMMIT DROP AS
SELECT g.l_id,
       string_agg(format('%s:%%V;90;%s;1.5;0.9;-5;|', g.t_w_id, g.length), '' ORDER BY g.l_s_id) AS segments,
       string_agg(format('%s-0.4%%V;', g.t_w_id), '' ORDER BY g.l_s_id) AS xyd
  FROM LINESEGMENT g JOIN big_line l ON l.l_id = g.l_id
 GROUP BY g.l_id;

INSERT INTO TASK (l_id, l_segment, scheme_id, opory, vlt_id, Xsys1, Xsys2, Rsys1, Rsys2, Upg1, Upg2, Xyd,
                  culc_rezalt, data_calc, user_who_calc, createComment)
SELECT l.l_id,
       replace(t.segments, '%V', (5 + c)::text),
       (SELECT scheme_id FROM big_scheme WHERE big_scheme.k = (l.n + c) % (SELECT count(*) FROM big_scheme)),
       CASE WHEN (l.n * 5 + c) % 10 = 0 THEN NULL
            ELSE (SELECT id FROM big_tower WHERE big_tower.k = (l.n + c) % (SELECT count(*) FROM big_tower))
                 || ';4.5;4.5;9' END,
       l.vlt_id, 1.5, 2.5, 0.5, 0.75, 110, 110,
       replace(t.xyd, '%V', c::text),
       'notsave',
       timestamp '2020-01-01 08:00' + (l.n * 5 + c) * interval '17 minutes',
       'admin',
       format('Расчет %s линии %s', c, l.n)
  FROM big_line l JOIN big_texts t ON t.l_id = l.l_id, generate_series(1, 5) c
 ORDER BY l.n, c;

COMMIT;
ANALYZE;
