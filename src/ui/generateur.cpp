#include "generateur.h"

#include "buttonkeys.h"
#include "buttontips.h"
#include "errorbox.h"
#include "fonts.h"
#include "maker.h"
#include "windowdesign.h"
#include "windowframe.h"
#include "windowlook.h"
#include "windowsystem.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtMath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The size a label takes for its one line of text, measured by the advances of its characters.
// adjustSize() would find the same by laying the text out once only to measure it, before
// painting lays it out again: a cost at start of about two million instructions.
void fitToText(QLabel *label)
{
    const QFontMetricsF metrics(label->font());
    label->resize(qCeil(metrics.horizontalAdvance(label->text())), qCeil(metrics.height()));
}

// The desktop's colours, every role of them set, so that none comes from the black window.
QPalette desktopColours()
{
    QPalette colours = QGuiApplication::palette();
    colours.setResolveMask(~QPalette::ResolveMask(0));
    return colours;
}

// Light text on the black window: the labels inherit its background.
QPalette labelColours(const QPalette &inherited)
{
    QPalette colours = inherited;
    colours.setColor(QPalette::WindowText, QPalette().color(QPalette::Base));
    return colours;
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
    createControls();
    setUpKeysAndTabOrder();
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
    const QScreen *screen = QGuiApplication::primaryScreen();
    const WindowLook look =
        windowLook(screen->devicePixelRatio(), screen->logicalDotsPerInchY(), windowFonts());
    m_scale = look.factor;
    // A substitute face must leave every label inside the bevel and every caption inside its
    // button.
    setFont(look.substitute ? fitted(taglineFont(look), roomForTexts()) : taglineFont(look));

    setWindowTitle(u"UVK - L'algaradix v1.0"_s);
    QPalette blackWindow = palette();
    blackWindow.setColor(QPalette::Window, Qt::black);
    setPalette(blackWindow);
    resize(scaled(designedClientSize));
}

void TForm1::createControls()
{
    for (const ControlDesign &design : windowDesign())
        createControl(design);
    lblTitre = created<QLabel>(u"lblTitre"_s);
    Bevel1 = created<QFrame>(u"Bevel1"_s);
    Label1 = created<QLabel>(u"Label1"_s);
    Label2 = created<QLabel>(u"Label2"_s);
    Label3 = created<QLabel>(u"Label3"_s);
    Label4 = created<QLabel>(u"Label4"_s);
    Label6 = created<QLabel>(u"Label6"_s);
    Label7 = created<QLabel>(u"Label7"_s);
    Label8 = created<QLabel>(u"Label8"_s);
    Label9 = created<QLabel>(u"Label9"_s);
    btnGeneration = created<QPushButton>(u"btnGeneration"_s);
    Memo1 = created<QPlainTextEdit>(u"Memo1"_s);
    btnQuitter = created<QPushButton>(u"btnQuitter"_s);
    btnCopier = created<QPushButton>(u"btnCopier"_s);
    btnGo = created<QPushButton>(u"btnGo"_s);

    // What is particular to one control.
    QPalette red = lblTitre->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblTitre->setPalette(red);
    // Painted over whatever lies beneath it, with the window's black.
    Label9->setAutoFillBackground(true);
    Memo1->setAccessibleName(u"Insulte"_s);
    btnCopier->setEnabled(false);
    // Its tooltip says nothing to a screen reader's user.
    btnGo->setAccessibleDescription(u"Ouvre la page du site de l'auteur dans le navigateur"_s);
}

void TForm1::createControl(const ControlDesign &design)
{
    QWidget *control = nullptr;
    switch (design.kind) {
    case ControlKind::Label: {
        auto *label = new QLabel(design.text, this);
        label->setTextFormat(Qt::PlainText);
        label->setPalette(labelColours(label->palette()));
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
        bevel->setPalette(desktopColours());
        control = bevel;
        break;
    }
    case ControlKind::PushButton:
        control = new QPushButton(design.text, this);
        control->setPalette(desktopColours());
        break;
    case ControlKind::TextBox: {
        auto *box = new QPlainTextEdit(this);
        box->setFont(fontFor(design.font));
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);
        box->setPalette(textBoxColours());
        control = box;
        break;
    }
    }
    control->setObjectName(design.name);
    if (design.kind != ControlKind::Label)
        control->setGeometry(scaled(design.geometry));
    if (!design.toolTip.isEmpty())
        control->setToolTip(design.toolTip);
}

template <class Control> Control *TForm1::created(const QString &name) const
{
    auto *control = findChild<Control *>(name, Qt::FindDirectChildrenOnly);
    Q_ASSERT(control);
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
void TForm1::setUpKeysAndTabOrder()
{
    QList<ControlDesign> tabOrder = windowDesign();
    tabOrder.removeIf([](const ControlDesign &control) { return control.tabPosition < 0; });
    std::ranges::sort(tabOrder, {}, &ControlDesign::tabPosition);
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(created<QWidget>(tabOrder[i - 1].name), created<QWidget>(tabOrder[i].name));

    QList<QAbstractButton *> buttons;
    for (const ControlDesign &control : windowDesign()) {
        if (control.kind == ControlKind::PushButton)
            buttons.append(created<QPushButton>(control.name));
    }
    new ButtonKeys(buttons, this);
    new ButtonTips(buttons, this);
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
