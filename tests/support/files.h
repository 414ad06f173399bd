// Files as a test reads them back.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QTest>

#include <optional>

// What the file at `path` holds; nothing when no regular file is there (none at all, or a FIFO,
// a device).
inline std::optional<QByteArray> contentOf(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// For QCOMPARE's message, which finds it by the type's arguments.
inline char *toString(const std::optional<QByteArray> &content)
{
    return content ? QTest::toString(*content) : qstrdup("(no file)");
}

Q_DECLARE_METATYPE(std::optional<QByteArray>)
