/*
 * Opens generated Jet 3 files through a separate reader process and checks how its failures come
 * back to the caller. The fixture points the process-wide reader setting at the real program, and
 * some tests replace it with a shell script that misbehaves. Files are built in memory, written to
 * a temporary directory and opened through openError, which turns the exception into a value to
 * compare. Damaged files and failing readers must both end in CorruptDatabase, while a wrong
 * password keeps its own error number.
 */
#include "platform/jetv1/ReaderProcess.h"
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"
#include "support/Jet3Writer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using jet3::ColumnType;

const QString Password = QStringLiteral("pw");

// Two tables; the second fills several data pages.
jet3::File twoTables() {
    jet3::Table small{QStringLiteral("Small"), {{QStringLiteral("Name"), ColumnType::Text, 50}}, {}};
    jet3::Table big{QStringLiteral("Big"),
                    {{QStringLiteral("Number"), ColumnType::Integer}, {QStringLiteral("Notes"), ColumnType::Memo}},
                    {}};
    for (int i = 0; i < 3; ++i)
        small.rows.append({QStringLiteral("row %1").arg(i)});
    // Thirty notes of 300 characters come to 9000 characters, more than four of Jet 3's 2048-byte
    // pages can hold.
    for (int i = 0; i < 30; ++i)
        big.rows.append({i, QString(300, QChar(u'a' + i % 26))});
    return {{small, big}, Password};
}

class ReaderProcessTest : public testing::Test {
protected:
    void SetUp() override { jetv1::SetReaderProgram(QStringLiteral(TARVIK_V1READER)); }
    // The program and the limits are set through free functions and outlive the fixture, so a
    // script or a short limit left behind would reach the next test.
    void TearDown() override {
        jetv1::SetReaderProgram(QString());
        jetv1::SetReaderLimits({});
    }

    // A shell script standing for the reader.
    QString script(const QString& body) {
        // The counter gives reader-1, reader-2 and so on, so several scripts can be prepared
        // before the first one runs.
        const QString path = dir.filePath(QStringLiteral("reader-%1").arg(++m_scripts));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\n%1\n").arg(body).toUtf8());
        file.close();
        // Permissions come after the close: the script needs the execute bit, and Linux refuses to
        // run a file that is still open for writing.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(jet3::writeBytes(path, bytes));
        return path;
    }

    // The error that opening the file raises; number 0 when it opens.
    static jet::Error openError(const QString& path, const QString& password = Password) {
        try {
            jetv1::OpenInReaderProcess(path, password);
        } catch (const jet::Error& e) {
            return e;
        }
        return {};
    }

    QTemporaryDir dir;

private:
    int m_scripts = 0;
};

TEST_F(ReaderProcessTest, DamagedUsageMapsFailTheFileAndNameIt) {
    const QByteArray good = jet3::build(twoTables());
    const struct {
        const char* name;
        QByteArray bytes;
        bool libraryCrashes; // what mdbtools' own export does with the file
        QString named;       // in the error's description
    } cases[] = {
        {"crashes.mdb", jet3::withEmptyUsageMap(good, 1), true, QStringLiteral("crashes.mdb")},
        {"short.mdb", jet3::withLastDataPageUnmapped(good, 1), false, QStringLiteral("'Big'")},
        // The catalog lists the table, but its definition cannot be read: a damaged file, not a missing table.
        {"definition.mdb", jet3::withDefinitionPageDamaged(good, 1), false, QStringLiteral("definition.mdb")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        QProcess export_;
        export_.start(QStringLiteral("mdb-export"), {path, QStringLiteral("Big")});
        ASSERT_TRUE(export_.waitForFinished(30000));
        // A whole export has 31 line ends, one for the header and 30 for the rows. Fewer means
        // that the tool lost rows, which is the loss our reader must report as an error.
        if (c.libraryCrashes)
            EXPECT_EQ(export_.exitStatus(), QProcess::CrashExit);
        else
            EXPECT_LT(export_.readAllStandardOutput().count('\n'), 31);

        const jet::Error error = openError(path);
        EXPECT_EQ(error.number(), jet::err::CorruptDatabase);
        EXPECT_TRUE(error.description().contains(c.named)) << error.description().toStdString();
    }
    // The control: the same bytes without damage open, so the errors above come from the damage.
    EXPECT_EQ(openError(write(QStringLiteral("good.mdb"), good)).number(), 0);
}

TEST_F(ReaderProcessTest, AReaderThatHangsIsStoppedAtItsLimitsAndTheFileFails) {
    // A reader that writes down the limits it runs under, then never answers.
    const QString limitsSeen = dir.filePath(QStringLiteral("limits"));
    // The exec puts sleep in the place of the shell, so stopping the reader process stops the
    // sleep itself. Sleeping uses hardly any processor time, so the elapsed-time limit has to end
    // it.
    jetv1::SetReaderProgram(
        script(QStringLiteral("ulimit -v > '%1'\nulimit -t >> '%1'\nexec sleep 60").arg(limitsSeen)));
    jetv1::SetReaderLimits({std::chrono::milliseconds(1500), qint64(256) << 20});

    const QString path = write(QStringLiteral("good.mdb"), jet3::build(twoTables()));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(openError(path).number(), jet::err::CorruptDatabase);
    EXPECT_LT(clock.elapsed(), 10000);
    QFile seen(limitsSeen);
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    // The shell reports memory in units of 1024 bytes: 256 << 20 bytes is 262144 of them.
    // Processor time is in whole seconds, so 1500 ms is rounded up to 2.
    EXPECT_EQ(seen.readAll(), QByteArray("262144\n2\n"));
}

TEST_F(ReaderProcessTest, AReaderThatFailsAnyOtherWayFailsTheFile) {
    const QString path = write(QStringLiteral("good.mdb"), jet3::build(twoTables()));
    // In order: a program that cannot start, death by a signal, a failing exit code, then answers
    // that are text, 40 zero bytes or endless. The echo script exits with 0, so a good exit status
    // alone must not be taken for a good answer.
    const QString readers[] = {
        dir.filePath(QStringLiteral("no-such-reader")),
        script(QStringLiteral("kill -SEGV $$")),
        script(QStringLiteral("exit 3")),
        script(QStringLiteral("echo an answer of another kind")),
        script(QStringLiteral("exec head -c 40 /dev/zero")),
        script(QStringLiteral("exec cat /dev/zero")), // an answer without end
    };
    for (const QString& reader : readers) {
        jetv1::SetReaderProgram(reader);
        const jet::Error error = openError(path);
        EXPECT_EQ(error.number(), jet::err::CorruptDatabase) << reader.toStdString();
        EXPECT_TRUE(error.description().contains(path)) << error.description().toStdString();
    }
}

TEST_F(ReaderProcessTest, PasswordsAndTextsAreCodePage1252) {
    jet3::File file = twoTables();
    file.password = QStringLiteral("\u20acuro-\u00e4\u2019s");
    file.tables[0].rows[0] = {QStringLiteral("\u201cquoted\u201d \u20ac5")};
    const QString path = write(QStringLiteral("euro.mdb"), jet3::build(file));

    // In code page 1252 the euro sign is byte 0x80 and the right quote 0x92. Characters U+0080 and
    // U+0092 have those same numbers but are other characters, so a conversion that merely cut off
    // the high bits would wrongly accept this password.
    EXPECT_EQ(openError(path, QStringLiteral("\u0080uro-\u00e4\u0092s")).number(), jet::err::NotValidPassword);
    // U+4E00 has no place in the code page, so it must fail as a wrong password and not as a
    // damaged file.
    EXPECT_EQ(openError(path, QStringLiteral("\u4e00uro-\u00e4\u2019s")).number(), jet::err::NotValidPassword);
    jetv1::Recordset small = jetv1::OpenInReaderProcess(path, file.password)->OpenRecordset(QStringLiteral("Small"));
    EXPECT_EQ(small.Field(QStringLiteral("Name")), jet::Value(QStringLiteral("\u201cquoted\u201d \u20ac5")));
}

} // namespace
