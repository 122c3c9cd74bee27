#include <QApplication>

#include "app/engine/Services.h"
#include "app/window/Glyphs.h"
#include "app/window/TFrmPrincipal.h"
#include "db/QtBackend.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(qv::window::applicationIcon());
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    qv::window::TFrmPrincipal FrmPrincipal(qv::db::qtBackendFactory(), qv::app::defaultServices(),
                                           QApplication::arguments().mid(1));
    FrmPrincipal.show();
    return QApplication::exec();
}
