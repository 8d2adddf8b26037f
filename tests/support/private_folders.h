#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// Gives this test process, and every program it starts, data, configuration and state folders of
// its own, removed at the end: nothing a test runs reads or writes the machine's real settings or
// job history. CTest starts each test as a process of its own, so each test has its own folders.
inline void UsePrivateFolders()
{
    static QTemporaryDir folders(QDir::temp().filePath(QStringLiteral("morvel-test-home-XXXXXX")));
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
        const QString path = folders.filePath(QString::fromLatin1(variable).toLower());
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
}
