// The database server: its addresses, the dialect against a real server (names with quotes,
// apostrophes and Russian letters, dates, case-insensitive names), passwords, a server that is
// down, and registrations from several processes at the same moment on both engines.
#include "fixture.h"

#include "refdata/directory.h"
#include "refdata/document_database.h"
#include "refdata/journal.h"
#include "refdata/journal_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace dravo::refdata::testing {
namespace {

TEST(ServerAddress, ReadsAndWritesTheAddressText) {
    struct Case {
        const char *text;
        bool ok;
        const char *user, *host;
        int port;
        const char *database, *schema, *written;
    } cases[] = {
        {"postgresql://anna@db.office:5433/dravo", true, "anna", "db.office", 5433, "dravo", "",
         "postgresql://anna@db.office:5433/dravo"},
        {"postgres://db.office/dravo", true, "", "db.office", 5432, "dravo", "",
         "postgresql://db.office:5432/dravo"},
        {"  postgresql://%D0%B0%D0%BD%D1%8F@10.0.0.5/%D0%B1%D0%B0%D0%B7%D0%B0 ", true, "аня",
         "10.0.0.5", 5432, "база", "",
         "postgresql://%D0%B0%D0%BD%D1%8F@10.0.0.5:5432/%D0%B1%D0%B0%D0%B7%D0%B0"},
        {"postgresql://[::1]:6000/d", true, "", "::1", 6000, "d", "", "postgresql://[::1]:6000/d"},
        {"postgresql://h/d?schema=journals", true, "", "h", 5432, "d", "journals",
         "postgresql://h:5432/d?schema=journals"},
        {"postgresql://anna:secret@host/db", false, "", "", 0, "", "", ""}, // no password
        {"postgresql:///db", false, "", "", 0, "", "", ""},                 // no server
        {"/home/anna/Data/fct.db", false, "", "", 0, "", "", ""},
        {"postgresql://host/db?sslmode=require", false, "", "", 0, "", "", ""},
        {"postgresql://host:port/db", false, "", "", 0, "", "", ""},
        {"postgresql://host/a/b", false, "", "", 0, "", "", ""},
        {"postgresql://host/db#x", false, "", "", 0, "", "", ""},
    };
    for (const Case &c : cases) {
        QString error;
        const auto address = ServerAddress::Parse(QString::fromUtf8(c.text), &error);
        ASSERT_EQ(address.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty()) << c.text;
            continue;
        }
        EXPECT_EQ(address->user, QString::fromUtf8(c.user)) << c.text;
        EXPECT_EQ(address->host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
        EXPECT_EQ(address->database, QString::fromUtf8(c.database)) << c.text;
        EXPECT_EQ(address->schema, QString::fromUtf8(c.schema)) << c.text;
        EXPECT_EQ(address->ToString().toStdString(), c.written) << c.text;
        EXPECT_EQ(ServerAddress::Parse(address->ToString())->ToString(), address->ToString());
    }
    EXPECT_TRUE(IsServerAddress("POSTGRESQL://h/d"));
    EXPECT_FALSE(IsServerAddress("C:/postgresql/fct.db"));
}

// Nothing listens there: the document says which server failed and goes on without data.
TEST(ServerDown, TheMessageNamesTheServerAndTheDocumentGoesOn) {
    std::vector<std::string> messages;
    DocumentDatabase db([&](const std::string &m) { messages.push_back(ToUtf8(m)); });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(db.OpenAt("postgresql://anna@127.0.0.1:1/office"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.NextNumber(), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Не удалось открыть базу данных на сервере "
                                "postgresql://anna@127.0.0.1:1/office:\nconnection to server",
                                0),
              0u)
        << messages[0];
    db.FillPartyData(); // the blank forms
    SqlConnection connection;
    QString error;
    EXPECT_FALSE(
        connection.Open("postgresql://h:bad/d", SqlConnection::OpenMode::ExistingOnly, &error));
    EXPECT_EQ(connection.LastOpenFailure(), SqlConnection::OpenFailure::NoServer);
}

class ServerTest : public RootTest {
  protected:
    void SetUp() override {
        RootTest::SetUp();
        if (!OnServer())
            GTEST_SKIP() << "no database server in this run";
        OpenReference(m_db);
    }
    SqlConnection m_db;
    Directory m_directory{m_db};
};

const char *const kOddNames[] = {
    "ООО \"Ромашка\"",     "д'Артаньян и сыновья",  "Ёлки-палки; DROP TABLE book; --",
    "back\\slash \"\" ''", "Щука «в кавычках» № 5",
};

TEST_F(ServerTest, OddTextInEveryColumnComesBackAsItWas) {
    for (const char *name : kOddNames) {
        ColumnValues values;
        for (std::string_view column : kPartyTextColumns)
            values.emplace_back(std::string(column), W(name));
        DbError error;
        const auto id = m_directory.AddParty(PartyKind::Organisation, values, &error);
        ASSERT_TRUE(id) << name << ": " << error.text.toStdString();
        const auto record = m_directory.ReadParty(*id);
        ASSERT_TRUE(record);
        for (std::size_t i = 0; i < kPartyTextColumns.size(); ++i)
            EXPECT_EQ(ToUtf8(record->texts[i]), name) << kPartyTextColumns[i];

        JournalStore store(m_db);
        JournalRow row;
        row.numberText = W("17-Б'");
        row.number = 17;
        row.date = DateFromCalendar(2026, 2, 28);
        row.dateControl = DateFromCalendar(2026, 12, 31);
        for (std::string *text : {&row.name, &row.kontragent, &row.status, &row.predmet,
                                  &row.formRasch, &row.otv, &row.nf})
            *text = W(name);
        const auto bookId = store.Register(row, {W(name), "\x01\x02'\"", W(name)}, &error);
        ASSERT_TRUE(bookId) << error.text.toStdString();
        row.bookId = *bookId;
        EXPECT_EQ(store.Read(*bookId, &error), row);
        std::string title;
        const auto content = store.ReadContent(*bookId, &title, &error);
        ASSERT_TRUE(content);
        EXPECT_EQ(ToUtf8(content->body), name);
        EXPECT_EQ(content->templateFile, "\x01\x02'\"");
    }
}

// Journal tables live in their own schema; their names may hold anything a library name can.
TEST_F(ServerTest, JournalTablesWithOddNames) {
    const QString reg = ServerJournalsLocation(ReferenceLocation());
    // The first journal makes the schema of journals; "db init --server" would keep it.
    ASSERT_TRUE(CreateJournalTable(reg, W("Первый")));
    QString reason;
    EXPECT_EQ(InitDatabase(reg, DatabaseKind::Journals, &reason), InitOutcome::Completed)
        << reason.toStdString();
    for (const char *name : kOddNames) {
        const std::string table = W(name);
        DbError error;
        ASSERT_TRUE(CreateJournalTable(reg, table, &error)) << name << error.text.toStdString();
        EXPECT_TRUE(JournalTableExists(reg, table));
        EXPECT_FALSE(CreateJournalTable(reg, table, &error)) << "twice: " << name;
        ASSERT_TRUE(CopyJournalTable(reg, table, table + "2", &error)) << error.text.toStdString();
        ASSERT_TRUE(RenameJournalTable(reg, table + "2", W("копия ") + table, &error))
            << error.text.toStdString();
        EXPECT_TRUE(JournalTableExists(reg, W("копия ") + table));
        EXPECT_TRUE(DeleteJournalTable(reg, table, &error));
        EXPECT_FALSE(JournalTableExists(reg, table));
    }
    // A journal named like a table of the reference database does not meet it.
    DbError error;
    EXPECT_TRUE(CreateJournalTable(reg, "book", &error)) << error.text.toStdString();
    EXPECT_TRUE(m_db.TableExists("book"));
}

TEST_F(ServerTest, DatesAreDatesAndFiltersIgnoreLetterCase) {
    EXPECT_EQ(m_db.Value("SELECT data_type FROM information_schema.columns WHERE table_name = "
                         "'book' AND column_name = 'date_contr'")
                  .value_or(QVariant())
                  .toString(),
              "date");
    JournalStore store(m_db);
    const struct {
        int y, m, d;
        const char *kontragent;
    } rows[] = {{2025, 12, 31, "ООО Альфа"},
                {2026, 1, 1, "ООО АЛЬФА"},
                {2026, 6, 30, "ооо альфа"},
                {2026, 7, 1, "ООО Альфа"},
                {2026, 3, 3, "Бета"}};
    for (const auto &r : rows) {
        JournalRow row;
        row.date = DateFromCalendar(r.y, r.m, r.d);
        row.kontragent = W(r.kontragent);
        DbError error;
        ASSERT_TRUE(store.Register(row, {}, &error)) << error.text.toStdString();
    }
    JournalFilter filter;
    filter.from = DateFromCalendar(2026, 1, 1);
    filter.to = DateFromCalendar(2026, 6, 30);
    filter.kontragent = W("ооо АЛЬФА");
    std::vector<JournalRow> found;
    ASSERT_TRUE(store.List(filter, found, nullptr));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(ToQDate(found[0].date), QDate(2026, 1, 1));
    EXPECT_EQ(ToQDate(found[1].date), QDate(2026, 6, 30));
}

// The password never comes from the program: the client library finds it in PGPASSWORD or in a
// password file (~/.pgpass, or the file PGPASSFILE names); a wrong or missing one is refused
// with a message that names the server.
TEST_F(ServerTest, PasswordsComeFromTheEnvironmentOrThePasswordFile) {
    auto address = *ServerAddress::Parse(TestServer());
    address.user = "dravo_pw";
    const QString location = address.ToString();
    const QString passFile = m_dir.filePath("pgpass");
    struct Case {
        const char *name;
        const char *password;     // PGPASSWORD; nullptr: unset
        const char *filePassword; // a line for the server in the password file; nullptr: none
        bool opens;
    } cases[] = {
        {"no password anywhere", nullptr, nullptr, false},
        {"a wrong PGPASSWORD", "guess", nullptr, false},
        {"PGPASSWORD", "dravo-secret", nullptr, true},
        {"the password file", nullptr, "dravo-secret", true},
        {"a wrong password file", nullptr, "guess", false},
    };
    const QByteArray savedPassword = qgetenv("PGPASSWORD");
    const QByteArray savedFile = qgetenv("PGPASSFILE");
    for (const Case &c : cases) {
        QFile::remove(passFile);
        if (c.filePassword) {
            WriteFile(passFile, QStringLiteral("%1:%2:*:dravo_pw:%3\n")
                                    .arg(address.host)
                                    .arg(address.port)
                                    .arg(c.filePassword)
                                    .toUtf8());
            QFile::setPermissions(passFile, QFile::ReadOwner | QFile::WriteOwner);
        }
        qputenv("PGPASSFILE", passFile.toLocal8Bit());
        if (c.password)
            qputenv("PGPASSWORD", c.password);
        else
            qunsetenv("PGPASSWORD");
        SqlConnection db;
        QString error;
        EXPECT_EQ(db.Open(location, SqlConnection::OpenMode::ExistingOnly, &error), c.opens)
            << c.name;
        if (!c.opens) {
            EXPECT_EQ(db.LastOpenFailure(), SqlConnection::OpenFailure::NoServer) << c.name;
            EXPECT_TRUE(error.startsWith("server " + address.Shown())) << error.toStdString();
        }
    }
    savedPassword.isNull() ? qunsetenv("PGPASSWORD") : qputenv("PGPASSWORD", savedPassword);
    savedFile.isNull() ? qunsetenv("PGPASSFILE") : qputenv("PGPASSFILE", savedFile);
}

// ---- Registrations from several processes at once.

// The worker: registers DRAVO_LOAD_COUNT documents in the journal at DRAVO_LOAD_LOCATION, each
// taking the next number. Run by the tests below as processes of their own.
TEST(LoadWorker, Registers) {
    const QString location = qEnvironmentVariable("DRAVO_LOAD_LOCATION");
    if (location.isEmpty())
        GTEST_SKIP() << "run by the concurrency tests";
    const int count = qEnvironmentVariableIntValue("DRAVO_LOAD_COUNT");
    SqlConnection db;
    QString reason;
    ASSERT_TRUE(db.Open(location, SqlConnection::OpenMode::ExistingOnly, &reason))
        << reason.toStdString();
    JournalStore store(db);
    JournalRow row;
    row.date = DateFromCalendar(2026, 3, 1);
    row.name = W("Договор поставки");
    row.kontragent = W("ООО \"Ромашка\"");
    const RegisteredContent content{std::string(4000, 'x'), std::string(2000, '\x01'), "a\tb\n"};
    for (int i = 0; i < count; ++i) {
        DbError error;
        ASSERT_TRUE(store.Register(row, content, &error, JournalStore::Numbering::Next))
            << error.text.toStdString();
    }
}

// Starts the processes, all at once, and waits for them; true when every one succeeded.
bool RunWorkers(const QString &location, int processes, int each) {
    const std::string self = QFileInfo("/proc/self/exe").symLinkTarget().toStdString();
    setenv("DRAVO_LOAD_LOCATION", location.toUtf8().constData(), 1);
    setenv("DRAVO_LOAD_COUNT", std::to_string(each).c_str(), 1);
    std::vector<pid_t> pids;
    for (int i = 0; i < processes; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            execl(self.c_str(), self.c_str(), "--gtest_filter=LoadWorker.Registers",
                  "--gtest_brief=1", static_cast<char *>(nullptr));
            _exit(127);
        }
        pids.push_back(pid);
    }
    unsetenv("DRAVO_LOAD_LOCATION");
    bool ok = true;
    for (const pid_t pid : pids) {
        int status = 0;
        ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    return ok;
}

class ConcurrencyTest : public RootTest {
  protected:
    // Every row of a fresh journal has its own number, and the numbers run from 1 without a gap.
    void ExpectDistinctNumbers(SqlConnection &db, int rows) {
        EXPECT_EQ(db.Value("SELECT count(*) FROM book").value_or(-1).toInt(), rows);
        EXPECT_EQ(db.Value("SELECT count(DISTINCT Number) FROM book").value_or(-1).toInt(), rows);
        EXPECT_EQ(db.Value("SELECT count(DISTINCT NumberS) FROM book").value_or(-1).toInt(), rows);
        EXPECT_EQ(db.Value("SELECT max(Number) FROM book").value_or(-1).toInt(), rows);
    }
};

// Two to four programs on one computer's file (or, in the server run, on the server).
TEST_F(ConcurrencyTest, ProgramsRegisteringAtOnceGetDifferentNumbers) {
    SqlConnection db;
    OpenReference(db);
    ASSERT_TRUE(RunWorkers(db.Path(), 3, 30));
    ExpectDistinctNumbers(db, 90);
}

// The office's load: 8 processes register 250 documents each at the same time on the server.
TEST_F(ConcurrencyTest, EightProcessesRegisterTwoThousandDocumentsOnTheServer) {
    if (!OnServer())
        GTEST_SKIP() << "no database server in this run";
    SqlConnection db;
    OpenReference(db);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunWorkers(db.Path(), 8, 250));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    std::cout << "8 x 250 registrations: " << ms << " ms\n";
    RecordProperty("milliseconds", int(ms));
    ExpectDistinctNumbers(db, 2000);
}

} // namespace
} // namespace dravo::refdata::testing
