#pragma once
// A run on a scripted server: a database session, run options with the Portuguese texts, a
// recording user interface, a fixed clock, a pause that only counts, and the log written into a
// temporary working folder.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

#include "common/LogFile.h"
#include "core/texts/UserTexts.h"
#include "db/DatabaseSession.h"
#include "runner/RunEnvironment.h"
#include "runner/Runner.h"
#include "support/ScriptedBackend.h"

namespace qv::test {

class RecordingUi : public UserInterface {
  public:
    QStringList messages, errors, questions, opened;
    std::deque<Answer> answers;  // No when empty
    bool openSucceeds = true;
    bool busy = false;
    int busyChanges = 0;
    QList<int> progressSteps;
    QString memo;
    QStringList memoHistory;
    std::function<void(int)> onProgress;

    void showMessage(const QString& text) override { messages << text; }
    void showError(const QString& text) override { errors << text; }
    Answer confirm(const QString& text, DefaultButton defaultButton) override {
        questions << text;
        lastDefault = defaultButton;
        if (answers.empty()) return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void setBusyCursor(bool b) override {
        busy = b;
        ++busyChanges;
    }
    void setProgress(int percent) override {
        progress_ = percent;
        progressSteps << percent;
        if (onProgress) onProgress(percent);
    }
    int progress() const override { return progress_; }
    void showStatement(const QString& s) override {
        memo = s;
        memoHistory << s;
    }
    void clearStatement() override { memo.clear(); }
    bool openTextFile(const QString& path) override {
        opened << path;
        return openSucceeds;
    }
    DefaultButton lastDefault = DefaultButton::Yes;

  private:
    int progress_ = 0;
};

inline const texts::UserTexts& portugueseTexts() {
    return texts::userTexts(Language::Portuguese);
}

// Options of a run in Portuguese on the database of the log's header, at version 5.17.
inline RunOptions portugueseOptions() {
    RunOptions options;
    options.language = Language::Portuguese;
    options.texts = portugueseTexts();
    options.databaseName = QStringLiteral("C:\\DADOS\\BASE.FDB");
    options.logFileName = QStringLiteral("LogExecucao_20240305140709000.txt");
    options.databaseVersion = QStringLiteral("5.17");
    return options;
}

// Lines of a log file, cut at CR LF.
inline QStringList readLog(const QString& path) {
    const std::optional<QString> log = codePageFileText(path);
    if (!log) return {QStringLiteral("<no log at %1>").arg(path)};
    QString text = *log;
    if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// Row counts by statement text: "UPDATE ... ;" reports what the table says.
inline void reportRows(db::ScriptedServer& server, QHash<QString, qint64> rows) {
    server.handler = [rows](const QString& sql, const db::Params&, db::ResultSet& out) {
        if (!rows.contains(sql)) return false;
        out.rowsAffected = rows.value(sql);
        return true;
    };
}

// The environment of a test run: nothing here reads the real clock or sleeps.
struct TestEnvironment {
    RunEnvironment env;
    QList<int> pauses;
    QDateTime serverNow = QDateTime(QDate(2024, 3, 5), QTime(0, 0));

    explicit TestEnvironment(const QString& executablePath) {
        env.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); };
        env.pause = [this](int ms) { pauses << ms; };
        env.executablePath = executablePath;
        env.formats = LocalFormats{QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss")};
        env.serverDate = [this](db::DatabaseSession&) { return serverNow; };
        env.translate = [](const QString& statement, const dialect::TranslationTarget&, Catalog&) {
            return dialect::TranslationResult{.text = statement};
        };
    }
};

// A scripted server whose commits may be refused, as Firebird refuses a commit whose deferred
// checks fail (a primary key over duplicate values): the transaction is rolled back and gone.
class RefusingFactory : public db::ScriptedFactory {
  public:
    QString commitRefusal;             // empty: commits succeed
    std::function<void()> onRollback;  // sees the moment of a rollback

    std::unique_ptr<db::Backend> create(const db::ConnectionRequest&) override {
        return std::make_unique<Backend>(serverPtr(), *this);
    }

  private:
    class Backend : public db::ScriptedBackend {
      public:
        Backend(std::shared_ptr<db::ScriptedServer> server, const RefusingFactory& owner)
            : ScriptedBackend(std::move(server)), owner_(owner) {}
        void commit() override {
            ScriptedBackend::commit();
            if (!owner_.commitRefusal.isEmpty()) throw systemError(owner_.commitRefusal);
        }
        void rollback() override {
            if (owner_.onRollback) owner_.onRollback();
            ScriptedBackend::rollback();
        }

      private:
        const RefusingFactory& owner_;
    };
};

class ScriptedRun {
  public:
    explicit ScriptedRun(DatabaseKind kind)
        : factory(std::make_shared<RefusingFactory>()),
          session(factory),
          options(portugueseOptions()),
          te(dir.path() + "/bin/quorvane") {
        previousDir = QDir::currentPath();
        QDir().mkpath(dir.path() + "/work");
        QDir().mkpath(dir.path() + "/bin");
        QDir::setCurrent(dir.path() + "/work");
        session.kind = kind;
        options.oracleVersion = kind == DatabaseKind::Oracle ? 19.0 : 0.0;
        session.connection.open();
        server().events.clear();
    }
    ~ScriptedRun() { QDir::setCurrent(previousDir); }

    db::ScriptedServer& server() { return factory->server(); }

    void setLanguage(Language language) {
        options.language = language;
        options.texts = texts::userTexts(language);
    }

    RunResult run(const QStringList& lines) {
        return runScript(session, lines, options, te.env, ui);
    }
    // The log of the options' name in the working folder (Portuguese).
    QString logFile() const { return dir.path() + "/work/" + options.logFileName; }
    QStringList log() const { return readLog(logFile()); }
    // The log without its header.
    QStringList failures() const { return log().mid(1); }

    // Ledger inserts that reached the server, by GUID.
    QStringList recordedGuids() const {
        QStringList out;
        for (const auto& e : factory->server().events)
            if (e.kind == db::ScriptedEvent::Kind::Execute &&
                e.text.startsWith("insert into GER_SQL_EXECUTADO"))
                out << e.params.value(0).second.toString();
        return out;
    }
    // Texts sent to the server, ledger traffic left out.
    QStringList sent() const {
        QStringList out;
        for (const auto& e : factory->server().events) {
            if (e.text.contains("GER_SQL_EXECUTADO")) continue;
            if (e.kind == db::ScriptedEvent::Kind::Execute ||
                e.kind == db::ScriptedEvent::Kind::Direct)
                out << e.text;
            if (e.kind == db::ScriptedEvent::Kind::Procedure) out << "CALL " + e.text;
        }
        return out;
    }
    int opens() const { return factory->server().count(db::ScriptedEvent::Kind::Open); }

    QTemporaryDir dir;
    std::shared_ptr<RefusingFactory> factory;
    RecordingUi ui;
    db::DatabaseSession session;
    RunOptions options;
    TestEnvironment te;

  private:
    QString previousDir;
};

}  // namespace qv::test
