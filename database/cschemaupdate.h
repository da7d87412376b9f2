#pragma once

class QWidget;

// The entry point of the schema builder for the program: run it after the
// database is connected and before anything reads the program's tables.
class CSchemaUpdate
{
public:
    enum Result {
        UpToDate,  // every table there, version 102 or later: nothing done
        Built,     // the builder ran ("База данных восстановлена" was shown)
        Cancelled, // the administrator password was not given: nothing done
        Failed     // no connection, the database could not be read (a lost
                   // connection, a refused read), a script could not be read,
                   // or the build left tables missing (a critical box said
                   // so); after an unreadable first script the connection is
                   // closed
    };

    // Checks the connected database and builds or upgrades it when tables
    // are missing or its version is below 102. A build that would create the
    // administrator account takes its password from KALIMAR_ADMIN_PASSWORD or,
    // without it, asks for it (masked, typed twice). Every message goes
    // through the UI seam with `parent` as the parent window. A build that
    // made the administrator account sets *administratorMade (when given).
    static Result run(QWidget *parent, bool *administratorMade = nullptr);
};
