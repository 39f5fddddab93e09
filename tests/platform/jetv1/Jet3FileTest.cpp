/*
 * Writes small database files with jet3::write and checks how they are read back. The
 * parameterized tests run on a plain and an encrypted copy of the same tables: mdbtools confirms
 * what the writer produced, then the reader's values are compared with the same sample rows, and
 * the file's bytes are compared before and after reading. The remaining tests use a plain file and
 * damaged or missing ones to check the error number of each failure.
 */
#include "platform/jet/EngineErrors.h"
#include "platform/jet/JetError.h"
#include "platform/jetv1/ReaderProcess.h"
#include "support/Jet3Writer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Files are read the way the program reads them: by the reader program, in a child process.
std::unique_ptr<jetv1::Database> openFile(const QString& path, const QString& password) {
    // Has to come before the open call, which starts this program. Setting it on every open lets
    // each test run alone and in any order. The macro must expand to a string literal.
    jetv1::SetReaderProgram(QStringLiteral(TARVIK_V1READER));
    return jetv1::OpenInReaderProcess(path, password);
}

using jet3::ColumnType;

const QString Password = QStringLiteral("Pa55-word");
// The ending marks the last of 303 characters, so a value cut short cannot pass for the whole.
const QString LongText = QString(300, u'x') + QStringLiteral("END");

// Columns of every kind, rows with Nulls, and values long enough that a row crosses 256 and 512 bytes.
jet3::Table sampleTable() {
    // QVariant() stands for Null and QString() for an empty text, which rows two and three keep
    // apart. Flag is given a value in every row, since the tests expect false there, not Null,
    // when the other columns are Null. Tail comes after the long values, so it is misread if their
    // lengths are taken wrongly. The tests below repeat these values, so a change here must be
    // made there too.
    return {QStringLiteral("Sample"),
            {{QStringLiteral("Name"), ColumnType::Text, 200},
             {QStringLiteral("Flag"), ColumnType::Boolean},
             {QStringLiteral("Level"), ColumnType::Integer},
             {QStringLiteral("Big"), ColumnType::Long},
             {QStringLiteral("Small"), ColumnType::Byte},
             {QStringLiteral("Notes"), ColumnType::Memo},
             {QStringLiteral("Tail"), ColumnType::Text, 50}},
            {
                {QStringLiteral("O'Brien"), true, -2, 70000, 7, QStringLiteral("short"), QStringLiteral("t")},
                {QVariant(), false, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                {QString(), true, 3, 0, 0, QString(), QString()},
                {QString(200, u'n'), false, 1, 1, 1, LongText, QStringLiteral("after the long ones")},
                {QStringLiteral("caf\u00e9"), true, 5, 5, 5, QString(600, u'm'), QStringLiteral("z")},
            }};
}

jet3::File sampleFile(bool encrypted) {
    jet3::File file;
    file.password = Password;
    file.encrypted = encrypted;
    // The second table has a column but no rows, to check that an empty table still opens and
    // gives its header.
    file.tables = {sampleTable(), {QStringLiteral("Empty"), {{QStringLiteral("Only"), ColumnType::Text, 10}}, {}}};
    return file;
}

// The parameter says whether the file is encrypted; the expected values are the same either way.
class Jet3FileTest : public testing::TestWithParam<bool> {
protected:
    // Each test gets a newly written file. If writing fails, the fatal assertion keeps the test
    // body from running on a missing file.
    void SetUp() override {
        path = dir.filePath(QStringLiteral("sample.mdb"));
        ASSERT_TRUE(jet3::write(path, sampleFile(GetParam())));
    }

    // Returns the standard output of a command, waiting at most 30 seconds. The checks are EXPECT
    // because a fatal ASSERT cannot be used in a function that returns a value. A program that
    // isn't installed shows up as a failed wait, with its name in the message.
    static QString run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Removes the directory and the sample file when the fixture is destroyed, after each test.
    QTemporaryDir dir;
    QString path;
};

// The fixtures are checked by tools we did not write.
TEST_P(Jet3FileTest, MdbtoolsCommandsReadTheWrittenTables) {
    // The -1 option prints one table name per line; the empty part after the last line break is
    // dropped.
    EXPECT_EQ(run(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path}).split(u'\n', Qt::SkipEmptyParts),
              QStringList({QStringLiteral("Sample"), QStringLiteral("Empty")}));
    const QStringList lines = run(QStringLiteral("mdb-export"),
                                  {QStringLiteral("-b"), QStringLiteral("strip"), path, QStringLiteral("Sample")})
                                  .split(u'\n', Qt::SkipEmptyParts);
    // One header line and five rows, so lines[n] is row n. The count is fatal because the checks
    // below index up to lines[5].
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Name,Flag,Level,Big,Small,Notes,Tail"));
    EXPECT_EQ(lines[1], QStringLiteral("\"O'Brien\",1,-2,70000,7,\"short\",\"t\""));
    // Null prints as nothing between the commas, while Flag still prints 0.
    EXPECT_EQ(lines[2], QStringLiteral(",0,,,,,"));
    EXPECT_EQ(lines[4],
              QStringLiteral("\"%1\",0,1,1,1,\"%2\",\"after the long ones\"").arg(QString(200, u'n'), LongText));
    EXPECT_EQ(lines[5], QStringLiteral("\"caf\u00e9\",1,5,5,5,\"%1\",\"z\"").arg(QString(600, u'm')));
    // The header alone is left after trimming, which shows that the table has no rows.
    EXPECT_EQ(run(QStringLiteral("mdb-export"), {path, QStringLiteral("Empty")}).trimmed(), QStringLiteral("Only"));
}

TEST_P(Jet3FileTest, ReaderGivesValuesNullsAndEmptyTexts) {
    auto db = openFile(path, Password);
    // The table is named "Sample" and the column below "Name"; the different case used here checks
    // that lookup ignores it.
    jetv1::Recordset rs = db->OpenRecordset(QStringLiteral("sample"));
    ASSERT_EQ(rs.RecordCount(), 5);
    // A newly opened recordset already stands on its first row, so no move is needed before
    // reading.
    EXPECT_EQ(rs.Field(QStringLiteral("NAME")), jet::Value("O'Brien"));
    EXPECT_EQ(rs.Field(QStringLiteral("Flag")), jet::Value(true));
    EXPECT_EQ(rs.Field(QStringLiteral("Level")), jet::Value(-2));
    EXPECT_EQ(rs.Field(QStringLiteral("Big")), jet::Value(70000));
    EXPECT_EQ(rs.Field(QStringLiteral("Small")), jet::Value(7));
    rs.MoveNext();
    // Flag is left out of this list and checked separately, as it reads as false in the row of
    // Nulls.
    for (const char* column : {"Name", "Level", "Big", "Small", "Notes", "Tail"})
        EXPECT_TRUE(rs.Field(QString::fromLatin1(column)).isNull()) << column;
    EXPECT_EQ(rs.Field(QStringLiteral("Flag")), jet::Value(false));
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("Name")), jet::Value(QString()));
    EXPECT_EQ(rs.Field(QStringLiteral("Notes")), jet::Value(QString()));
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("Notes")), jet::Value(LongText));
    EXPECT_EQ(rs.Field(QStringLiteral("Tail")), jet::Value("after the long ones"));
    rs.MoveNext();
    EXPECT_EQ(rs.Field(QStringLiteral("Name")), jet::Value(QStringLiteral("caf\u00e9")));
    EXPECT_EQ(rs.Field(QStringLiteral("Notes")), jet::Value(QString(600, u'm')));
    rs.MoveNext();
    // The fifth move leaves the last of the five rows and must reach the end.
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("Empty")).RecordCount(), 0);
}

TEST_P(Jet3FileTest, ReadingLeavesTheFileAsItWas) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // QFile must be closed before it can be opened again below, and reopening also puts reading
    // back at the start.
    file.close();
    {
        // The block destroys the database before the bytes are compared, so a write made while
        // closing would be noticed too.
        auto db = openFile(path, Password);
        db->OpenRecordset(QStringLiteral("Sample"));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Bool() yields false and true, and the function turns them into readable test names ending in
// /Plain and /Encrypted.
INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, Jet3FileTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Encrypted" : "Plain"; });

// Gives the number of the error raised by opening, or 0 if the file opened. Only jet::Error is
// caught; another exception escapes and fails the test. The opened database is dropped at once.
qint32 openError(const QString& path, const QString& password) {
    try {
        openFile(path, password);
    } catch (const jet::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(Jet3FileErrors, EachFailureHasTheEngineNumber) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.mdb"));
    ASSERT_TRUE(jet3::write(good, sampleFile(false)));
    // Writes the bytes and returns the file's path. The QFile closes on leaving the function, so
    // the content is on disk before the path is used.
    const auto withBytes = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    QByteArray jet4 = goodFile.readAll();
    // A single byte differs from the good file, and that must be enough for refusal even with the
    // right password.
    jet4[0x14] = 0x01;

    // The wrong passwords differ in one letter's case, are empty, or have one character too many,
    // so neither a caseless nor a prefix comparison would pass. A missing file and a missing
    // directory have separate numbers. The damaged files are written while this table is built,
    // before the loop opens them.
    const struct {
        QString path;
        QString password;
        qint32 error;
    } cases[] = {
        {good, Password, 0},
        {good, QStringLiteral("pa55-word"), jet::err::NotValidPassword},
        {good, QString(), jet::err::NotValidPassword},
        {good, Password + QStringLiteral("x"), jet::err::NotValidPassword},
        {dir.filePath(QStringLiteral("missing.mdb")), Password, jet::err::FileNotFound},
        {dir.filePath(QStringLiteral("nowhere/good.mdb")), Password, jet::err::PathNotFound},
        {withBytes(QStringLiteral("empty.mdb"), QByteArray()), Password, jet::err::UnrecognizedFormat},
        {withBytes(QStringLiteral("zeros.mdb"), QByteArray(3 * 2048, '\0')), Password, jet::err::UnrecognizedFormat},
        {withBytes(QStringLiteral("jet4.mdb"), jet4), Password, jet::err::UnrecognizedFormat},
        {withBytes(QStringLiteral("torn.mdb"), jet4.left(5000)), Password, jet::err::UnrecognizedFormat},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openError(c.path, c.password), c.error) << c.path.toStdString() << " " << c.password.toStdString();
}

TEST(Jet3FileErrors, UnknownTablesAndColumnsAreRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("good.mdb"));
    ASSERT_TRUE(jet3::write(path, sampleFile(false)));
    auto db = openFile(path, Password);
    // ADD_FAILURE is reached only if the open returns normally, so a missing exception cannot pass
    // unnoticed.
    try {
        db->OpenRecordset(QStringLiteral("Users"));
        ADD_FAILURE() << "a missing table was opened";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.number(), jet::err::InputTableNotFound);
    }
    // Uses the same database again, so a refused table must leave the connection to the reader
    // working. An unknown column has a different number from an unknown table.
    jetv1::Recordset rs = db->OpenRecordset(QStringLiteral("Sample"));
    try {
        rs.Field(QStringLiteral("Nothing"));
        ADD_FAILURE() << "a missing column was read";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.number(), jet::err::ItemNotFound);
    }
}

} // namespace
