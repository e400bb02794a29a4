#include "mainwindow/windowmain.h"
#include "app/lingua.h"
#include "controls/anchors.h"
#include "mainwindow/menubar.h"
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

windowMain* windowMain::s_instance = nullptr;

windowMain::windowMain()
{
    s_instance = this;
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("windowMainContent"));
    setCentralWidget(m_content);
    m_content->installEventFilter(this);
    Layout();
    CreateControls();
    // Once the toolbar stands, the window can take the size that gives the
    // content area its designed size; maximising later keeps it as the
    // size the window returns to.
    resizeToDesignedContent();
    Event_Open();
}

windowMain::~windowMain()
{
    if (s_instance == this)
        s_instance = nullptr;
    // The menu bar serves the whole run: it outlives the window that shows it.
    if (QWidget* bar = menuWidget(); bar && bar == MainMenuBar::instance())
        bar->setParent(nullptr);
}

windowMain* windowMain::instance()
{
    if (!s_instance)
        new windowMain();
    return s_instance;
}

bool windowMain::exists()
{
    return s_instance != nullptr;
}

QLabel* windowMain::lblUI(int index) const
{
    auto it = m_lblUI.find(index);
    return it == m_lblUI.end() ? nullptr : it->second;
}

QFrame* windowMain::sepSidebar(int index) const
{
    auto it = m_sepSidebar.find(index);
    return it == m_sepSidebar.end() ? nullptr : it->second;
}

QLabel* windowMain::lblCategory(int index) const
{
    auto it = m_lblCategory.find(index);
    return it == m_lblCategory.end() ? nullptr : it->second;
}

void windowMain::Layout()
{
    setWindowTitle(Lingua::kNewDocument());
    setMenuBar(MainMenuBar::instance());
    // The content area is designed at 744 x 704 and may shrink to 800 x 600.
    m_content->resize(744, 704);
    m_content->setMinimumSize(800, 600);
    setMaximumSize(32000, 32000);
}

void windowMain::resizeToDesignedContent()
{
    const QSize wanted = QSize(744, 704).expandedTo(m_content->minimumSize());
    // Places the menu bar, the toolbar and the content area for the window's
    // present size, so the difference between the two sizes is known.
    layout()->activate();
    resize(size() + wanted - m_content->size());
}

void windowMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Event_Resizing();
}

bool windowMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(m_content);
            Event_Paint(painter);
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint p = mouse->position().toPoint();
            m_dragSplitter = mouse->button() == Qt::LeftButton && Event_MouseDown(p.x(), p.y());
            if (m_dragSplitter)
                return true;
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_dragSplitter && (mouse->buttons() & Qt::LeftButton)) {
                const QPoint p = mouse->position().toPoint();
                Event_MouseDrag(p.x(), p.y());
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            m_dragSplitter = false;
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
