#include "generateur.h"

#include "buttonkeys.h"
#include "buttontips.h"
#include "errorbox.h"
#include "fonts.h"
#include "maker.h"
#include "qtplatform.h"
#include "schemecolours.h"
#include "windowdesign.h"
#include "windowframe.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtMath>

#include <algorithm>
#include <stdexcept>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {
// A member of the window that holds the designed control `name`, of the class `Control`.
template <class Window, class Control> struct KeptControl
{
    QStringView name;
    Control *Window::*member;

    // Keeps `control` if it is the one; a control of another class than the member's is a fault
    // of the design.
    bool take(Window &window, QWidget *control) const
    {
        if (control->objectName() != name)
            return false;
        window.*member = qobject_cast<Control *>(control);
        if (!(window.*member))
            throw std::logic_error("the window's control " + name.toString().toStdString() +
                                   " is of another class");
        return true;
    }

    // A design without the control leaves the member empty.
    void checkIn(const Window &window) const
    {
        if (!(window.*member))
            throw std::logic_error("the window's design has no control named " +
                                   name.toString().toStdString());
    }
};

// Spelled out for the compilers that do not deduce an aggregate's arguments yet (clang before 17,
// which the lint runs on).
template <class Window, class Control>
KeptControl(QStringView, Control *Window::*) -> KeptControl<Window, Control>;

// The size a label takes for its one line of text, measured by the advances of its characters.
// adjustSize() would find the same by laying the text out once only to measure it, before
// painting lays it out again: a cost at start of about two million instructions.
void fitToText(QLabel *label)
{
    const QFontMetricsF metrics(label->font());
    label->resize(qCeil(metrics.horizontalAdvance(label->text())), qCeil(metrics.height()));
}

// `colours` with every role of them set, so that none comes from the black window.
QPalette settingEveryRole(QPalette colours)
{
    colours.setResolveMask(~QPalette::ResolveMask(0));
    return colours;
}

QPalette desktopColours()
{
    return settingEveryRole(QGuiApplication::palette());
}

// The selection shows only while the box has the focus.
QPalette textBoxColours()
{
    QPalette colours = desktopColours();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::Text));
    return colours;
}
} // namespace

TForm1::TForm1(const std::function<QDateTime()> &clock) : m_clock(clock)
{
    setUpLook();
    setUpKeysAndTabOrder(createControls());
    followDesktopColours();
    connectHandlers();
    setUpFrame();
    // As for any other handler, an error here goes to the error box and the window still opens.
    runHandler([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::btnQuitterClick()
{
    close();
}

void TForm1::btnGoClick()
{
    m_pageOpener.open(makerSiteAddress() + u"/hello.html"_s);
}

// The scale and the font the screen calls for, the caption, and the black background. Black is
// the window's background only: the controls keep the desktop's colours, and with them their
// 3-D edges.
void TForm1::setUpLook()
{
    const WindowLook look = lookOfItsScreen();
    m_scale = look.factor;
    setTaglineFont(look);

    setWindowTitle(u"UVK - L'algaradix v1.0"_s);
    QPalette blackWindow = palette();
    blackWindow.setColor(QPalette::Window, Qt::black);
    setPalette(blackWindow);
    resize(scaled(designedClientSize));
}

WindowLook TForm1::lookOfItsScreen() const
{
    return windowLook(devicePixelRatioF(), screen()->logicalDotsPerInchY(), windowFonts());
}

// A substitute face must leave every label inside the bevel and every caption inside its button.
// The labels without a font of their own take the window's, and are fitted to it again.
void TForm1::setTaglineFont(const WindowLook &look)
{
    setFont(look.substitute ? fitted(taglineFont(look), roomForTexts()) : taglineFont(look));
    for (QLabel *label : findChildren<QLabel *>()) {
        if (!label->testAttribute(Qt::WA_SetFont))
            fitToText(label);
    }
}

bool TForm1::event(QEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // On Wayland, Qt 6.8 learns the compositor's fractional scale only once the window exists:
    // the taglines then take the strike that fits it.
    if (event->type() == QEvent::DevicePixelRatioChange)
        setTaglineFont(lookOfItsScreen());
#endif
    const bool handled = QWidget::event(event);
    // The desktop's scheme changed (its settings, a switch at night): the window's own palette
    // has followed it; the controls, whose palettes are set whole, follow it here, once they
    // exist (the black window's own palette is set before them).
    if (event->type() == QEvent::PaletteChange && Memo1)
        followDesktopColours();
    return handled;
}

// Every control in the desktop's colours, the taglines and the bevel light on the black window.
void TForm1::followDesktopColours()
{
    const QPalette scheme = QGuiApplication::palette();
    QPalette onBlack = palette();
    onBlack.setColor(QPalette::WindowText, lightOnBlack(scheme));
    for (QLabel *label : findChildren<QLabel *>())
        label->setPalette(onBlack);
    QPalette red = onBlack;
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblTitre->setPalette(red);
    Bevel1->setPalette(settingEveryRole(bevelColours(scheme)));
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setPalette(desktopColours());
    Memo1->setPalette(textBoxColours());
}

auto TForm1::keptControls()
{
    return std::tuple{
        KeptControl{u"lblTitre", &TForm1::lblTitre},
        KeptControl{u"Bevel1", &TForm1::Bevel1},
        KeptControl{u"Label1", &TForm1::Label1},
        KeptControl{u"Label2", &TForm1::Label2},
        KeptControl{u"Label3", &TForm1::Label3},
        KeptControl{u"Label4", &TForm1::Label4},
        KeptControl{u"Label6", &TForm1::Label6},
        KeptControl{u"Label7", &TForm1::Label7},
        KeptControl{u"Label8", &TForm1::Label8},
        KeptControl{u"Label9", &TForm1::Label9},
        KeptControl{u"btnGeneration", &TForm1::btnGeneration},
        KeptControl{u"Memo1", &TForm1::Memo1},
        KeptControl{u"btnQuitter", &TForm1::btnQuitter},
        KeptControl{u"btnCopier", &TForm1::btnCopier},
        KeptControl{u"btnGo", &TForm1::btnGo},
    };
}

void TForm1::keep(QWidget *control)
{
    const bool kept = std::apply(
        [this, control](const auto &...kept) { return (kept.take(*this, control) || ...); },
        keptControls());
    if (!kept)
        throw std::logic_error("the window keeps no control named " +
                               control->objectName().toStdString());
}

// Each control of the design, created once; the members, the tab order and the buttons' keys
// and tips are taken from what was created.
TForm1::CreatedControls TForm1::createControls()
{
    QList<std::pair<int, QWidget *>> tabbed;
    CreatedControls created;
    for (const ControlDesign &design : windowDesign()) {
        QWidget *control = createControl(design);
        keep(control);
        if (design.tabPosition >= 0)
            tabbed.append({design.tabPosition, control});
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            created.buttons.append(button);
    }
    std::apply([this](const auto &...kept) { (kept.checkIn(*this), ...); }, keptControls());
    std::ranges::sort(tabbed, {}, &std::pair<int, QWidget *>::first);
    for (const auto &[position, control] : std::as_const(tabbed))
        created.inTabOrder.append(control);

    // What is particular to one control.
    // Painted over whatever lies beneath it, with the window's black.
    Label9->setAutoFillBackground(true);
    Memo1->setAccessibleName(u"Insulte"_s);
    btnCopier->setEnabled(false);
    // Its tooltip says nothing to a screen reader's user.
    btnGo->setAccessibleDescription(u"Ouvre la page du site de l'auteur dans le navigateur"_s);
    return created;
}

QWidget *TForm1::createControl(const ControlDesign &design)
{
    QWidget *control = nullptr;
    switch (design.kind) {
    case ControlKind::Label: {
        auto *label = new QLabel(design.text, this);
        label->setTextFormat(Qt::PlainText);
        if (design.font != FontRole::Tagline)
            label->setFont(fontFor(design.font));
        label->move(scaled(design.geometry.topLeft()));
        fitToText(label);
        control = label;
        break;
    }
    case ControlKind::Bevel: {
        auto *bevel = new QFrame(this);
        bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        control = bevel;
        break;
    }
    case ControlKind::PushButton:
        control = new QPushButton(design.text, this);
        break;
    case ControlKind::TextBox: {
        auto *box = new QPlainTextEdit(this);
        box->setFont(fontFor(design.font));
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);
        control = box;
        break;
    }
    }
    control->setObjectName(design.name);
    if (design.kind != ControlKind::Label)
        control->setGeometry(scaled(design.geometry));
    if (!design.toolTip.isEmpty())
        control->setToolTip(design.toolTip);
    return control;
}

QFont TForm1::fontFor(FontRole role) const
{
    if (role == FontRole::Tagline)
        return font();
    return comicSansMs(qRound(designedPixelSize(role) * m_scale));
}

QList<std::pair<QString, int>> TForm1::roomForTexts() const
{
    QList<std::pair<QString, int>> rooms;
    for (const ControlDesign &control : windowDesign()) {
        if (control.font == FontRole::Tagline && !control.text.isEmpty())
            rooms.append({QString(control.text).remove(u'&'), int(roomForText(control) * m_scale)});
    }
    return rooms;
}

// Keys answer at once, and the focus goes from control to control in the design's order.
void TForm1::setUpKeysAndTabOrder(const CreatedControls &controls)
{
    for (qsizetype i = 1; i < controls.inTabOrder.size(); ++i)
        setTabOrder(controls.inTabOrder[i - 1], controls.inTabOrder[i]);
    new ButtonKeys(controls.inTabOrder, this);
    new ButtonTips(controls.buttons, this);
    btnGeneration->setFocus();
}

void TForm1::connectHandlers()
{
    connectHandler(btnGeneration, &QPushButton::clicked, this, &TForm1::btnGenerationClick);
    connectHandler(btnCopier, &QPushButton::clicked, this, &TForm1::btnCopierClick);
    connectHandler(btnQuitter, &QPushButton::clicked, this, &TForm1::btnQuitterClick);
    connectHandler(btnGo, &QPushButton::clicked, this, &TForm1::btnGoClick);
    connect(&m_pageOpener, &PageOpener::failed, this, qOverload<const QString &>(&showErrorBox));
}

// Its size kept but maximisable, and, once it has a native window, the program's name on the
// task bar rather than its caption.
void TForm1::setUpFrame()
{
    keepFixedSizeButMaximisable(this, scaled(designedClientSize));
    winId();
    windowSystem().labelTaskBarEntry(this, QGuiApplication::applicationName());
}

QRect TForm1::scaled(const QRect &designed) const
{
    return {scaled(designed.topLeft()), scaled(designed.size())};
}

QPoint TForm1::scaled(QPoint designed) const
{
    return {qRound(designed.x() * m_scale), qRound(designed.y() * m_scale)};
}

QSize TForm1::scaled(QSize designed) const
{
    return {qRound(designed.width() * m_scale), qRound(designed.height() * m_scale)};
}
