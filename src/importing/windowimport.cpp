/*
 * Asks for the delimiter with a dialog that lives for one question. instance() builds it and the
 * constructor records it in s_instance; showModalWithin() then shows it, and OK writes the choice
 * to the main window. showModalWithin() ends by deleting the dialog, so a caller must not use the
 * pointer after that call.
 */
#include "importing/windowimport.h"
#include "app/lingua.h"
#include "app/seams.h"
#include "mainwindow/windowmain.h"
#include <QGroupBox>
#include <QPushButton>

windowImport* windowImport::s_instance = nullptr;
std::function<void(windowImport*)> windowImport::showHook;

radiobuttonDelimiterMember::radiobuttonDelimiterMember(int index, QWidget* parent)
    : QRadioButton(parent)
    , m_index(index)
{
    setObjectName(QStringLiteral("radiobuttonDelimiter(%1)").arg(index));
}

windowImport* windowImport::instance()
{
    // The constructor stores the new dialog in s_instance itself, so the result of new is not
    // assigned here.
    if (!s_instance)
        new windowImport(Seams::dialogParent());
    return s_instance;
}

bool windowImport::exists()
{
    return s_instance != nullptr;
}

windowImport::windowImport(QWidget* parent)
    : QDialog(parent)
{
    s_instance = this;
    setObjectName(QStringLiteral("windowImport"));
    Layout();
    CreateControls();
}

windowImport::~windowImport()
{
    // Lets the next instance() build a new dialog instead of returning a dangling pointer.
    if (s_instance == this)
        s_instance = nullptr;
}

void windowImport::Layout()
{
    setWindowTitle(Lingua::kImport());
    // A fixed-size dialog, modal over the main window, with no close, minimise or
    // maximise button in its title bar.
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(270, 184);
}

void windowImport::CreateControls()
{
    _CreateControls0();
}

void windowImport::_CreateControls0()
{
    m_buttonOK = new QPushButton(QStringLiteral("OK"), this);
    m_buttonOK->setObjectName(QStringLiteral("buttonOK"));
    m_buttonOK->setGeometry(170, 144, 80, 20);
    m_buttonOK->setDefault(true);
    m_buttonOK->setAutoDefault(true);
    connect(m_buttonOK, &QPushButton::clicked, this, &windowImport::buttonOK_Action);

    m_groupDelimiter = new QGroupBox(Lingua::kDelimiter(), this);
    m_groupDelimiter->setObjectName(QStringLiteral("groupDelimiter"));
    m_groupDelimiter->setGeometry(20, 20, 230, 107);

    // The radio buttons lie in the group box; their places are given in the
    // window's coordinates.
    const QString captions[2] = { Lingua::kComma(), Lingua::kSemicolon() };
    const int tops[2] = { 56, 88 };
    for (int i = 0; i < 2; ++i) {
        m_radio[i] = new radiobuttonDelimiterMember(i, m_groupDelimiter);
        m_radio[i]->setText(captions[i]);
        // With the group at (20, 20), the comma's window place (40, 56) becomes (20, 36) inside
        // it.
        m_radio[i]->setGeometry(QRect(QPoint(40, tops[i]) - m_groupDelimiter->pos(), QSize(134, 20)));
    }
    m_radio[0]->setChecked(true);

    // Tab order: comma, semicolon, OK (the group box takes no focus).
    setTabOrder(m_radio[0], m_radio[1]);
    setTabOrder(m_radio[1], m_buttonOK);
    m_radio[0]->setFocus();
}

radiobuttonDelimiterMember* windowImport::radiobuttonDelimiter(int index) const
{
    return index == 0 || index == 1 ? m_radio[index] : nullptr;
}

void windowImport::buttonOK_Action()
{
    const bool comma = m_radio[0]->isChecked();
    windowMain::instance()->sDelimiter = comma ? QStringLiteral(",") : QStringLiteral(";");
    // Set only on this path, so a dismissed dialog still reads false in showModalWithin().
    m_accepted = true;
    accept();
}

bool windowImport::showModalWithin(QWidget* parent)
{
    // Passing the present flags keeps the dialog a window; setParent() without them would embed it
    // in the parent.
    if (parent && parentWidget() != parent)
        setParent(parent, windowFlags());
    if (showHook) {
        showHook(this);
        // A hook that leaves the dialog open counts as a dismissal.
        if (isVisible())
            done(QDialog::Rejected);
    } else {
        exec();
    }
    // Copied first, because the member goes with the dialog.
    const bool accepted = m_accepted;
    delete this;
    return accepted;
}
