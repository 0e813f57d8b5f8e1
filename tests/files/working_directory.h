#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/platform_expectations.h"
#include "tests/required.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) *out << ", ";
        PrintTo(list[i], out);
    }
    *out << '}';
}

// Prints bytes with line breaks and other control or non-ASCII bytes escaped.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    static const char hex_digits[] = "0123456789ABCDEF";
    *out << '"';
    for (char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '\n')
            *out << "\\n";
        else if (byte == '\r')
            *out << "\\r";
        else if (code < 0x20 || code >= 0x7F)
            *out << "\\x" << hex_digits[code >> 4] << hex_digits[code & 15];
        else
            *out << byte;
    }
    *out << '"';
}

// A fresh working directory per test, with the few file operations the tests need.
class WorkingDirectory : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(temporary.isValid()); }

    QDir directory() const { return QDir(temporary.path()); }
    QString path(const QString& name) const { return temporary.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    file.write(bytes) == bytes.size(),
                "writing " + name.toStdString());
    }

    // A directory where the file should be: it can be neither read nor written as a file.
    void block_with_directory(const QString& name) const {
        require(QDir(temporary.path()).mkdir(name), "making the folder " + name.toStdString());
    }

    // The file's bytes, or nullopt when it does not exist as a file.
    std::optional<QByteArray> read(const QString& name) const {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }

    QTemporaryDir temporary;
};
