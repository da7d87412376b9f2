#pragma once

#include <QByteArray>
#include <QString>

// The one password rule of the program. A stored password is "P1$" + salt +
// "$" + key (48 characters): a 16-byte random salt and a 16-byte
// PBKDF2-HMAC-SHA-256 key (100000 iterations over the UTF-8 bytes of the
// password), each in standard Base64 without the trailing "=".
// No widgets, no database: the login, the user editor and the schema builder
// all come here.
class CPassword
{
public:
    // A fresh salt each call, so one password gives different stored forms.
    // Empty when the system's random source fails.
    static QString hash(const QString &password);

    // The stored form for a given 16-byte salt; empty for another length.
    static QString hashWithSalt(const QString &password, const QByteArray &salt);

    // True when the typed password matches the stored value. A value in the
    // stored form is checked by its key (constant-time comparison; a value that
    // is not strict Base64 never passes); any other value is a clear-text
    // password of an older database and must equal the typed text exactly.
    // An empty typed password never passes.
    static bool check(const QString &password, const QString &stored);

    // The key derivation of one check, against nothing: for a login that
    // has no stored key to check (an unknown name, an old clear-text
    // password), so that its answer takes as long as any other.
    static void checkNothing(const QString &password);

    // Keys derived by this process so far: a hash or a check of a stored
    // form derives one, and so does checkNothing.
    static quint64 derivations();

    // The value has the shape of the stored form ("P1$", 48 characters).
    // Values without it are clear text, which the login replaces.
    static bool isStoredForm(const QString &stored);

    static constexpr int StoredLength = 48;
    static constexpr int SaltBytes = 16;
    static constexpr int KeyBytes = 16;
    static constexpr int Iterations = 100000;
};
