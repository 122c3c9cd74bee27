#pragma once
// What the start-up, the run preparation and the runner share: the session, the settings it was
// opened with, the database's version and the run's choices. No widget here, so that the
// window, the command-line front end and the tests drive the same engine.

#include <QString>
#include <QStringList>
#include <memory>

#include "core/Language.h"
#include "core/UserInterface.h"
#include "core/texts/UserTexts.h"
#include "db/ConnectionSettings.h"
#include "db/DatabaseSession.h"
#include "db/VersionProbe.h"

namespace qv::app {

class ApplicationState {
  public:
    // `factory` makes the driver backends; `ui` is whoever shows dialogs and progress.
    ApplicationState(std::shared_ptr<db::BackendFactory> factory, UserInterface& ui);

    UserInterface& ui() { return *ui_; }
    void setUi(UserInterface& ui) { ui_ = &ui; }

    // The session's kind is the one every step uses; `settings.kind` is what the files said.
    db::DatabaseSession session;
    db::ConnectionSettings settings;
    db::DatabaseVersion version;
    double oracleVersion = 0.0;  // the server's major version, for Oracle

    Language language{};  // none until the interface texts are set
    texts::UserTexts texts;

    QStringList commandList;               // the last run's statements
    bool indexSpace = false;               // BROVIKINDICES exists
    bool reportToleratedFailures = false;  // the debug marker file is present
    bool automatic = false;                // started with /EXE=AUTO
    bool resume = false;                   // continue an interrupted update (run --resume)
    QString logFileName;                   // the last run's log name

  private:
    UserInterface* ui_;
};

}  // namespace qv::app
