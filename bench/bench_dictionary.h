#pragma once
// The generated dictionaries the list and save benchmarks share: n entries with headwords of
// 3 to 13 letters (accents among them), 480-byte definitions, tag 0, visible, and the
// properties row; built once in the temporary folder and kept for later runs. And the time the
// sqlcipher command-line shell takes for one statement on such a file (its own ".timer", warm
// cache, key derivation excluded): the floor the program cannot go below.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "app/verbaro.h"
#include "dictionary/entries/sortkey.h"
#include "platform/database.h"

namespace bench {

inline const QByteArray kKey = "aes256:bench";

// What a generated dictionary holds: `entries` random headwords of 3 to 13 of `letters`
// (every `markerEvery`-th one starting with `marker`), definitions of `defLength` letters (in
// words of `wordLength` letters and a space when it is above 0), sort keys of language `langue`;
// kept in the temporary folder under `name`.
struct DictionarySpec {
    QString name;
    int entries = 0;
    QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzéèàç");
    int defLength = 480;
    qint64 langue = 1;
    int markerEvery = 0;
    QString marker;
    int wordLength = 0;
};

// Makes a new dictionary file at `path` (one there goes), holding the table of entries alone,
// open in `db`. No page-size statement on creation: the cipher's page size must stay the file's.
inline void createEntryFile(platform::Database &db, const QString &path, const QByteArray &key) {
    QFile::remove(path);
    db.open(path, key, platform::Database::Mode::ReadWriteCreate);
    db.execute(QStringLiteral(
        "CREATE TABLE Verbaro (ID INTEGER NOT NULL, mot TEXT, def TEXT, img BLOB, son BLOB, pdf BLOB, ref "
        "TEXT, "
        "notes TEXT, tag INTEGER, mot_ascii TEXT, imgname TEXT, sonname TEXT, pdfname TEXT, visible INTEGER, "
        "PRIMARY KEY(ID));"));
}

// A dictionary file of the temporary folder made for one benchmark run (the table of entries
// alone, open in `db`), with the application object its code reads (run id "bench"); the file
// goes with it.
struct ScratchDictionary {
    Verbaro app;
    QString path;
    platform::Database db;
    ScratchDictionary(const QString &name, const QByteArray &key) : path(QDir::temp().filePath(name)) {
        app.Session = QStringLiteral("bench");
        createEntryFile(db, path, key);
    }
    ~ScratchDictionary() {
        db.close();
        QFile::remove(path);
    }
};

inline QString dictionaryPath(const DictionarySpec &spec) {
    const QString path = QDir::temp().filePath(spec.name);
    {
        platform::Database db;
        try {
            if (QFile::exists(path)) {
                db.open(path, kKey);
                if (db.scalar("SELECT count(*) FROM Verbaro").toLongLong() == spec.entries + 1) return path;
            }
        } catch (const platform::DatabaseError &) {
        }
    }
    platform::Database db;
    createEntryFile(db, path, kKey);
    QString text(spec.defLength, QLatin1Char('d'));
    if (spec.wordLength > 0)
        for (int at = spec.wordLength; at < text.size(); at += spec.wordLength + 1)
            text[at] = QLatin1Char(' ');
    const QString def = QStringLiteral("<p>") + text + QStringLiteral("</p>");
    QRandomGenerator rng(42);
    platform::Transaction tx(db);
    db.execute("INSERT INTO Verbaro (mot, mot_ascii, tag, visible) VALUES (?, ?, 2147483647, 1)",
               {QStringLiteral("! À PROPOS DE CE DICO..."), QStringLiteral("! A PROPOS DE CE DICO...")});
    auto insert =
        db.prepare("INSERT INTO Verbaro (mot, def, tag, mot_ascii, visible) VALUES (?, ?, 0, ?, 1)");
    for (int i = 0; i < spec.entries; ++i) {
        QString w;
        if (spec.markerEvery > 0 && i % spec.markerEvery == 0) w += spec.marker;
        const int len = rng.bounded(3, 14);
        for (int k = 0; k < len; ++k) w += spec.letters.at(rng.bounded(spec.letters.size()));
        insert.bind(1, w).bind(2, def).bind(3, dico::Assigne_ASCII(w, spec.langue));
        insert.step();
        insert.reset();
    }
    tx.commit();
    return path;
}

inline QString dictionaryPath(int entries) {
    DictionarySpec spec;
    spec.name = QStringLiteral("verbaro_entry_save_bench_%1.dico").arg(entries);
    spec.entries = entries;
    return dictionaryPath(spec);
}

// Seconds the shell's ".timer" reports for the script's timed statement on the file (the first
// time it prints), and in `cpuSeconds` its user and system time; -1 with the reason in `error`
// when the shell did not finish within ten minutes or printed no time.
inline double shellSeconds(const QString &file, const QString &script, QString *error = nullptr,
                           double *cpuSeconds = nullptr) {
    static const QRegularExpression runTime(
        QStringLiteral("Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)"));
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {file});
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    if (!shell.waitForFinished(600000)) {
        if (error) *error = QStringLiteral("the sqlcipher shell did not finish");
        return -1;
    }
    const QString out = QString::fromUtf8(shell.readAllStandardOutput());
    const auto m = runTime.match(out);
    if (!m.hasMatch()) {
        if (error)
            *error = QStringLiteral("no timing from the sqlcipher shell: ") + out +
                     QString::fromUtf8(shell.readAllStandardError());
        return -1;
    }
    if (cpuSeconds) *cpuSeconds = m.captured(2).toDouble() + m.captured(3).toDouble();
    return m.captured(1).toDouble();
}

// Milliseconds of the script's timed statement, best of `runs` (and in `cpuMs` the least CPU
// time of a run); -1 when the shell cannot tell.
inline double bestShellMs(const QString &file, const QString &script, int runs, double *cpuMs) {
    double best = -1;
    for (int run = 0; run < runs; ++run) {
        double cpu = -1;
        const double seconds = shellSeconds(file, script, nullptr, &cpu);
        if (seconds < 0) continue;
        if (best < 0 || seconds * 1000.0 < best) best = seconds * 1000.0;
        if (cpuMs && (*cpuMs < 0 || cpu * 1000.0 < *cpuMs)) *cpuMs = cpu * 1000.0;
    }
    return best;
}

// Milliseconds the shell takes for `sql` on the file opened with `key`, best of `runs` (and in
// `cpuMs` the least CPU time of a run); -1 when it cannot tell.
inline double shellMs(const QString &file, const QString &sql, int runs = 3, const QByteArray &key = kKey,
                      double *cpuMs = nullptr) {
    return bestShellMs(
        file,
        QStringLiteral("PRAGMA key = '%1';\nSELECT count(*) FROM sqlite_master;\n.output /dev/null\n"
                       ".timer on\n%2\n.quit\n")
            .arg(QString::fromLatin1(key), sql),
        runs, cpuMs);
}

// Milliseconds the shell takes to open the file with `key` as far as its first statement (the
// key derivation and the schema read), best of `runs`; -1 when it cannot tell.
inline double shellOpeningMs(const QString &file, int runs = 3, const QByteArray &key = kKey,
                             double *cpuMs = nullptr) {
    return bestShellMs(
        file,
        QStringLiteral("PRAGMA key = '%1';\n.output /dev/null\n.timer on\nSELECT count(*) FROM "
                       "sqlite_master;\n.quit\n")
            .arg(QString::fromLatin1(key)),
        runs, cpuMs);
}

}  // namespace bench
