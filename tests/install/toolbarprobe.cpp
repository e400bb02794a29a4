// A Qt generic plugin that the install test loads into the installed program
// through Qt's own plugin variables (QT_PLUGIN_PATH naming the folder that
// holds generic/, QT_QPA_GENERIC_PLUGINS=mesolyntoolbarprobe), so the program
// is started exactly as installed and gains no option for testing. Once the
// main window shows its toolbar, the probe prints one line per toolbar button,
//   button NAME picture   or   button NAME none
// and ends the program: exit code 0 when every button shows a picture, 1 when
// any lacks one, 2 when no toolbar appeared.
#include <QApplication>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>

namespace {

class ToolbarProbe : public QObject {
public:
    ToolbarProbe()
    {
        // Created while the application object is being set up: look once
        // the event loop runs, and again until the main window is shown.
        QTimer::singleShot(0, this, &ToolbarProbe::look);
    }

private:
    static constexpr int kLooks = 1200; // a minute at 50 ms
    int m_looks = 0;

    void look()
    {
        QList<QToolButton*> buttons;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<QMainWindow*>(top);
            if (!window || !window->isVisible())
                continue;
            // The program's buttons; Qt's own overflow arrow ("qt_toolbar_ext_button") is left out.
            for (QToolBar* bar : window->findChildren<QToolBar*>()) {
                for (QToolButton* button :
                    bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
                    if (!button->objectName().startsWith(QLatin1String("qt_")))
                        buttons += button;
                }
            }
        }
        if (buttons.isEmpty()) {
            if (++m_looks < kLooks) {
                QTimer::singleShot(50, this, &ToolbarProbe::look);
                return;
            }
            std::printf("no toolbar\n");
            finish(2);
            return;
        }
        bool all = true;
        for (QToolButton* button : buttons) {
            const bool shown
                = !button->icon().isNull() && !button->icon().pixmap(button->iconSize()).isNull();
            all = all && shown;
            std::printf("button %s %s\n", qPrintable(button->objectName()), shown ? "picture" : "none");
        }
        finish(all ? 0 : 1);
    }

    static void finish(int code)
    {
        std::fflush(stdout);
        QCoreApplication::exit(code);
    }
};

} // namespace

class ToolbarProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "toolbarprobe.json")
public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QLatin1String("mesolyntoolbarprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new ToolbarProbe;
    }
};

#include "toolbarprobe.moc"
