#pragma once

// Rows of the reference tables as the program keeps them in memory, one
// structure per table, fields in a fixed order that the forms and the engine
// rely on. Qt Core only: the engine reads some of them without linking the
// database.

#include <QString>

// The rule of the users' wire and cable types, written out only here. They
// share one id space with the shipped types in the lists, the segments and
// the calculations: a user type has an id of 1000 or more and is the row
// id - 1000 of TYPEWIRES_USER (its current-dependent data the rows of
// TROSWIRE_USER with that key); a smaller id is the key of a TYPEWIRES
// (TROSWIRE) row.
namespace WireTypeId {
constexpr int kUserOffset = 1000;
// A user type's id.
constexpr bool isUser(int id)
{
    return id >= kUserOffset;
}
// The key of a user type's row in TYPEWIRES_USER and TROSWIRE_USER.
constexpr int userKey(int id)
{
    return id - kUserOffset;
}
// The id of the user type whose TYPEWIRES_USER row has that key.
constexpr int ofUserKey(int key)
{
    return key + kUserOffset;
}
// The key of the type's row in its own table (the user's or the shipped one).
constexpr int storedKey(int id)
{
    return isUser(id) ? userKey(id) : id;
}
} // namespace WireTypeId

// Wire class of the ground-wire cables.
constexpr int kGroundWireClass = 4;

// An electric network (STATION).
struct tSTATION
{
    int id = 0;
    QString name;
};

// A substation (SUBSTATION).
struct tSUBSTATION
{
    int sbs_id = 0;
    QString name;
    int bs_id = 0; // its network (STATION.id)
};

// An overhead line (LINE).
struct tLINE
{
    int l_id = 0;
    QString name;
    int sbs_id = 0;
    int sbs_id_2 = 0; // not loaded into the list: always 0 there
    int vlt_id = 0;
};

// A segment of a line (LINESEGMENT).
struct tLINESEGMENT
{
    int l_s_id = 0;
    QString name;
    int l_id = 0;
    double length = 0; // km
    unsigned int p_count = 0; // wires per phase
    int t_w_id = 0; // wire type, user types + 1000
};

// A voltage class (VOLTAGE); value is the column name read as a number, kV.
struct tVOLTAGE
{
    int vlt_id = 0;
    double value = 0;
    QString description;
};

// A wire or cable type (TYPEWIRES, or TYPEWIRES_USER with t_w_id + 1000).
struct tTYPEWIRE
{
    int t_w_id = 0;
    QString name;
    int mk_w_id = 0;
    double SAl = 0; // mm²
    double Sst = 0; // mm²
    double mAl = 0; // kg/km
    double mst = 0; // kg/km
    double dpr = 0; // cm
    double r20 = 0; // Ohm/km
    double b = 0;   // id of the beta_table row
    double dst = 0; // cm
    double maxTempInLongTime = 0; // °C
};

// Current-dependent data of a ground-wire cable (TROSWIRE or TROSWIRE_USER);
// t_w_id as stored in its own table, without the user offset.
struct tTROSWIRE
{
    int id = 0;
    int t_w_id = 0;
    QString I; // A, ";"-separated
    QString X; // Ohm/km, ";"-separated
    QString R; // Ohm/km, ";"-separated
};

// A wire mark (MARKWIRES).
struct tMARKWIRE
{
    int mk_w_id = 0;
    QString name;
    QString description;
    int c_w_id = 0; // conductor class; 4 marks ground-wire cables
};

// A conductor class (classwires).
struct tClasswire
{
    int id = 0;
    QString name;
};

// A temperature coefficient of resistance (beta_table); name lists the
// classwires ids it applies to, val may hold a decimal comma.
struct tBeta_table
{
    int id = 0;
    QString name;
    QString val;
};

// A wind-speed grade (WINDSPEED), m/s.
struct tWINDSPEED
{
    int w_s_id = 0;
    QString name;
    int ball = 0;
    double min = 0;
    double max = 0;
    double avg = 0;
};

// A tower type (opory); distances in m.
struct tTYPE_Opory
{
    int id = 0;
    QString name;
    int us_id = 0;
    double cep = 0;
    double ab = 0;
    double bc = 0;
    double ca = 0;
    double a0 = 0;
    double b0 = 0;
    double c0 = 0;
    double hab = 0;
    double hac = 0;
};

// A transformer type (transformator).
struct tTYPE_Transformator
{
    int id = 0;
    QString name;
    double snom = 0; // MVA
    double uvn = 0;  // kV
    double usvn = 0;
    double usn = 0;
    double ussn = 0;
    double unn = 0;
    double usnn = 0;
    int krpn_minus = 0;
    int krpn_plus = 0;
    double drpn = 0;   // %
    double ukz_vn = 0; // %
    double ukz_sn = 0;
    double ukz_nn = 0;
    double pkz = 0; // kW
    double pxx = 0; // kW
    double ixx = 0; // %
};

// A type of melting scheme (TYPE_SCHEME).
struct tTYPE_SCHEME
{
    int t_sc_id = 0;
    QString name;
};

// A melting scheme (SCHEME); the two flags belong to the scheme choosers and
// are 0 when loaded.
struct tSCHEME
{
    int scheme_id = 0;
    QString name;
    QString description;
    QString img;
    int t_sc_id = 0;
    int numPosition = 0;
    int checked1 = 0;
    int checked2 = 0;
};

// A permitted value range (RANGES).
struct tRange
{
    int id = 0;
    double defaultZnach = 0;
    double maxZnach = 0;
    double minZnach = 0;
    QString sname;
    QString parametr;
};

// An application user (Users) with the name of the role joined in.
struct tUsers
{
    int Id = 0;
    QString UserName;
    QString FirstName;
    QString LastName;
    QString SecondName;
    QString Position;
    QString Password; // stored form; never shown
    int UserRole = 0;
    int UserLan = 0;
    QString RoleName;
};

// Rights of a role (UsersRole): a row of the roles list, and the logged-in
// user's rights, where UserRole and UserLan are filled as well.
struct tUser
{
    int Id = 0;
    QString Name;
    int UserRole = 0;
    int IsSysCreate = 0;
    int IsSysEdit = 0;
    int IsSysRead = 0;
    int IsSysPrint = 0;
    int IsSysDelete = 0;
    int IsCalcCreate = 0;
    int IsCalcEdit = 0;
    int IsCalcRead = 0;
    int IsCalcPrint = 0;
    int IsCalcDelete = 0;
    int IsAdmin = 0;
    int UserLan = 0; // the user's network; 0 = all
};
