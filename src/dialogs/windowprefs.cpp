#include "dialogs/windowprefs.h"
#include "app/app.h"
#include "app/lingua.h"
#include "controls/canvas.h"
#include "mainwindow/windowmain.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

// The group box's place in the window; its children are designed in window
// coordinates and placed relative to it.
const QRect kGroupBox(20, 20, 303, 189);

QRect inGroup(const QRect& windowRect)
{
    return windowRect.translated(-kGroupBox.topLeft());
}

// Puts the user's own detail in force. While the main window's full-detail
// box is checked the graph keeps plotting every point and the user's detail
// waits in vTmpDetail, from where clearing the box fetches it.
void setUserDetail(App* app, qint64 detail)
{
    const QCheckBox* box = windowMain::instance()->chkMaximumDetails;
    app->vTmpDetail = detail;
    app->vDetail = box && box->isChecked() ? 100 : detail;
}

void repaintGraph()
{
    // Erasing first or not makes no difference to a Qt repaint.
    windowMain::instance()->cnvPlot->update();
}

} // namespace

windowPrefs* windowPrefs::s_instance = nullptr;

windowPrefs::windowPrefs()
    : QDialog(windowMain::instance())
{
    s_instance = this;
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    Event_Open();
}

windowPrefs::~windowPrefs()
{
    if (s_instance == this)
        s_instance = nullptr;
}

windowPrefs* windowPrefs::instance()
{
    if (!s_instance)
        new windowPrefs();
    return s_instance;
}

bool windowPrefs::exists()
{
    return s_instance != nullptr;
}

bool windowPrefs::showDialog()
{
    windowPrefs* dialog = instance();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return true;
}

radiobuttonAntiAliasMember* windowPrefs::radiobuttonAntiAlias(qint64 index) const
{
    auto it = m_antiAlias.find(index);
    return it == m_antiAlias.end() ? nullptr : it->second;
}

void windowPrefs::Layout()
{
    setWindowTitle(Lingua::kPrefs());
    // A fixed dialog closed by its own buttons: no close, minimise or
    // maximise button in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(343, 256);
    setSizeGripEnabled(false);
}

void windowPrefs::CreateControls()
{
    _CreateControls0();
}

void windowPrefs::_CreateControls0()
{
    // Each control's event is connected only after its designed state is
    // set, so neither the designed slider value nor the unchosen radio
    // buttons reach a handler.
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setText(Lingua::kCancel());
    buttonCancel->setGeometry(131, 221, 90, 20);
    buttonCancel->setAutoDefault(false);
    connect(buttonCancel, &QPushButton::clicked, this, &windowPrefs::buttonCancel_Action);

    buttonOK = new QPushButton(this);
    buttonOK->setObjectName(QStringLiteral("buttonOK"));
    buttonOK->setText(QStringLiteral("OK"));
    buttonOK->setGeometry(233, 221, 90, 20);
    buttonOK->setAutoDefault(false);
    buttonOK->setDefault(true);
    connect(buttonOK, &QPushButton::clicked, this, &windowPrefs::buttonOK_Action);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setTitle(Lingua::kGraph());
    GroupBox1->setGeometry(kGroupBox);

    struct Member {
        qint64 index;
        QString caption;
        QRect rect;
    };
    const Member members[] = {
        { 2, Lingua::kHigh(), QRect(154, 168, 149, 20) },
        { 1, Lingua::kDefault(), QRect(154, 136, 149, 20) },
        { 0, Lingua::kOff(), QRect(154, 104, 149, 20) },
    };
    for (const Member& m : members) {
        auto* button = new radiobuttonAntiAliasMember(m.index, GroupBox1);
        button->setObjectName(QStringLiteral("radiobuttonAntiAlias(%1)").arg(m.index));
        button->setText(m.caption);
        button->setGeometry(inGroup(m.rect));
        button->setChecked(false);
        m_antiAlias[m.index] = button;
        connect(
            button, &QRadioButton::clicked, this, [this, button] { radiobuttonAntiAlias_Action(button); });
        if (m.index == 1) {
            // The separator is made between "Default" and "Off".
            Separator1 = new QFrame(GroupBox1);
            Separator1->setObjectName(QStringLiteral("Separator1"));
            Separator1->setFrameShape(QFrame::HLine);
            Separator1->setFrameShadow(QFrame::Sunken);
            Separator1->setGeometry(inGroup(QRect(40, 88, 263, 4)));
        }
    }

    Label2 = new QLabel(GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setText(Lingua::kAntiAlias());
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setGeometry(inGroup(QRect(40, 103, 84, 20)));

    SliderDetail = new QSlider(Qt::Horizontal, GroupBox1);
    SliderDetail->setObjectName(QStringLiteral("SliderDetail"));
    SliderDetail->setRange(0, 100);
    SliderDetail->setValue(25);
    SliderDetail->setSingleStep(1);
    SliderDetail->setPageStep(20);
    SliderDetail->setTracking(true);
    SliderDetail->setTickPosition(QSlider::NoTicks);
    SliderDetail->setGeometry(inGroup(QRect(154, 59, 149, 23)));
    connect(SliderDetail, &QSlider::valueChanged, this, &windowPrefs::SliderDetail_ValueChanged);

    Label1 = new QLabel(GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(Lingua::kDetails());
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setGeometry(inGroup(QRect(30, 56, 94, 20)));

    // Keyboard order: Cancel, OK, then inside the group the radio buttons
    // from the bottom one up and the slider last.
    setTabOrder(buttonCancel, buttonOK);
    setTabOrder(buttonOK, radiobuttonAntiAlias(2));
    setTabOrder(radiobuttonAntiAlias(2), radiobuttonAntiAlias(1));
    setTabOrder(radiobuttonAntiAlias(1), radiobuttonAntiAlias(0));
    setTabOrder(radiobuttonAntiAlias(0), SliderDetail);
}

void windowPrefs::Event_Open()
{
    App* app = App::instance();
    // Opening with the full-detail box checked clears it and brings back the
    // user's own detail, as clearing it by hand does.
    QCheckBox* box = windowMain::instance()->chkMaximumDetails;
    if (box && box->isChecked()) {
        box->setChecked(false);
        app->vDetail = app->vTmpDetail;
        repaintGraph();
    }
    app->getPreferences();
    SliderDetail->setValue(int(app->vDetail));
    app->vTmpDetail = app->vDetail;
    if (radiobuttonAntiAliasMember* button = radiobuttonAntiAlias(app->vAntiAlias))
        button->setChecked(true);
    app->vTmpAntiAlias = app->vAntiAlias;
    // The dialog's own copies: checking the full-detail box while the dialog
    // is open overwrites vTmpDetail, but not what Cancel puts back.
    m_openingDetail = app->vDetail;
    m_openingAntiAlias = app->vAntiAlias;
}

void windowPrefs::SliderDetail_ValueChanged()
{
    App::instance()->vDetail = SliderDetail->value();
    repaintGraph();
}

void windowPrefs::radiobuttonAntiAlias_Action(QRadioButton* button)
{
    auto* member = qobject_cast<radiobuttonAntiAliasMember*>(button);
    if (!member)
        return;
    App::instance()->vAntiAlias = member->Index();
    repaintGraph();
}

void windowPrefs::buttonOK_Action()
{
    App* app = App::instance();
    // The file gets the detail the slider shows, never the 100 that the
    // full-detail box forces while it is checked.
    const qint64 shown = app->vDetail;
    setUserDetail(app, SliderDetail->value());
    if (app->vDetail != shown)
        repaintGraph();
    // A failed write has shown "Not supported"; the dialog stays open so the
    // user can try again or cancel.
    if (!app->setPreferences(SliderDetail->value(), app->vAntiAlias))
        return;
    done(Accepted);
}

void windowPrefs::buttonCancel_Action()
{
    done(Rejected);
    App* app = App::instance();
    setUserDetail(app, m_openingDetail);
    app->vAntiAlias = m_openingAntiAlias;
    app->vTmpAntiAlias = m_openingAntiAlias;
    repaintGraph();
}

void windowPrefs::reject()
{
    buttonCancel_Action();
}

void windowPrefs::closeEvent(QCloseEvent* event)
{
    // Closed by the system rather than by a button: the same as Cancel, which
    // closes the dialog itself.
    if (s_instance == this)
        reject();
    event->accept();
}

void windowPrefs::done(int result)
{
    // A closed dialog is never found again; the next command makes a new one.
    if (s_instance == this)
        s_instance = nullptr;
    QDialog::done(result);
}
