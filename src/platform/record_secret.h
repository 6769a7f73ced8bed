#pragma once
// The secret that keys the MACs of the records this program keeps beside copies, so that a
// record another writer made (by hand, another program, another user's instance of this one)
// proves nothing: 32 random bytes in the file "record-secret" of the program's configuration
// folder, made once with the system's strong random source, mode 0600, owned by the user.
#include <QByteArray>
#include <QString>

namespace platform {

// The secret, made when there is none yet. Empty when there is no configuration folder, the file
// cannot be made or read, or what lies under its name is no secret of this user's alone (not a
// regular file of its own size, another owner, readable by others): records then prove nothing.
QByteArray recordSecret();

// The secret file's path (empty when the system names no configuration folder).
QString recordSecretPath();

// The MAC of `bytes` under the secret, bound to `name` (the record's file name), in hexadecimal;
// empty when there is no secret.
QByteArray recordMac(const QString &name, const QByteArray &bytes);

// True when `mac` is the MAC recordMac gives for `name` and `bytes` (compared in constant time).
bool recordMacHolds(const QString &name, const QByteArray &bytes, const QByteArray &mac);

}  // namespace platform
