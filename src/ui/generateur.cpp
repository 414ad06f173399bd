#include "generateur.h"

#include "buttonkeys.h"
#include "buttontips.h"
#include "errorbox.h"
#include "fonts.h"
#include "maker.h"
#include "windowframe.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize clientSize{506, 376};

// The taglines and button captions, each with the width the layout has room for at 96 dpi.
const QString textLabel1 = u"Un chef un peu prise de tête ?"_s;
const QString textLabel2 = u"Un(e) ex un peu collant(e) ?"_s;
const QString textLabel3 =
    u"Vous voudriez leur dire votre manière de penser, mais la pire insulte dont vous vous souvenez "_s;
const QString textLabel4 = u"Vous voudriez avoir la répartie qui tue de la mort qui calme ?"_s;
const QString textLabel6 =
    u"Alors l'Algaradix est pour vous. Cliquez, Copiez, Collez, et envoyez lui !"_s;
const QString textLabel7 =
    u"Si par la suite vous voulez vous faire pardonner, la B.Z.E. est LE complément idéal "_s;
const QString textLabel9 = u"est \"toi même\" ?"_s;
const QString captionGeneration = u"&Génération de l'UVK"_s;
const QString captionQuitter = u"&Quitter"_s;
const QString captionCopier = u"&Copier/Sauver"_s;

// A substitute face must leave every label inside the bevel and every caption inside its button.
QList<std::pair<QString, int>> roomForTexts(qreal scale)
{
    const auto room = [scale](const QString &text, int width) {
        return std::pair{QString(text).remove(u'&'), int(width * scale)};
    };
    return {room(textLabel1, 144),        room(textLabel2, 131),  room(textLabel3, 443),
            room(textLabel4, 283),        room(textLabel6, 326),  room(textLabel7, 393),
            room(makerSiteAddress(), 94), room(textLabel9, 78),   room(captionGeneration, 147),
            room(captionQuitter, 67),     room(captionCopier, 81)};
}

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
} // namespace

TForm1::TForm1(const std::function<QDateTime()> &clock) : m_clock(clock)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const WindowScale look = windowScale(screen->devicePixelRatio(), screen->logicalDotsPerInchY());
    m_scale = look.factor;
    setFont(look.substitute ? fitted(look.tagline, roomForTexts(m_scale)) : look.tagline);

    setWindowTitle(u"UVK - L'algaradix v1.0"_s);
    // Black is the window's background only: the controls keep the desktop's colours, and with
    // them their 3-D edges. Labels are drawn on the black, so they inherit it.
    QPalette blackWindow = palette();
    blackWindow.setColor(QPalette::Window, Qt::black);
    setPalette(blackWindow);
    resize(scaled(clientSize));

    lblTitre = addLabel("lblTitre", u"Algaradix. v1.0"_s, {176, 0});
    lblTitre->setFont(comicSansMs(qRound(20 * m_scale)));
    QPalette red = lblTitre->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblTitre->setPalette(red);
    fitToText(lblTitre);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(u"Bevel1"_s);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setPalette(desktopColours());
    Bevel1->setGeometry(scaled({16, 48, 473, 145}));

    Label1 = addLabel("Label1", textLabel1, {24, 56});
    Label2 = addLabel("Label2", textLabel2, {24, 72});
    Label3 = addLabel("Label3", textLabel3, {24, 96});
    Label4 = addLabel("Label4", textLabel4, {24, 128});
    Label6 = addLabel("Label6", textLabel6, {24, 152});
    Label7 = addLabel("Label7", textLabel7, {24, 168});
    Label8 = addLabel("Label8", makerSiteAddress(), {192, 24});
    Label9 = addLabel("Label9", textLabel9, {24, 112});
    // Painted over whatever lies beneath it, with the window's black.
    Label9->setAutoFillBackground(true);

    btnGeneration = addButton("btnGeneration", captionGeneration, {16, 344, 155, 25},
                              u"Cliquer ici pour générer une Insulte."_s);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setGeometry(scaled({16, 200, 473, 137}));
    Memo1->setFont(comicSansMs(qRound(15 * m_scale)));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    Memo1->setAccessibleName(u"Insulte"_s);
    // The selection shows only while the box has the focus.
    QPalette memoColours = desktopColours();
    memoColours.setColor(QPalette::Inactive, QPalette::Highlight,
                         memoColours.color(QPalette::Active, QPalette::Base));
    memoColours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         memoColours.color(QPalette::Active, QPalette::Text));
    Memo1->setPalette(memoColours);

    btnQuitter = addButton("btnQuitter", captionQuitter, {384, 344, 75, 25},
                           u"Quitte le programme le temps d'une pause café."_s);
    btnCopier = addButton("btnCopier", captionCopier, {176, 344, 89, 25},
                          u"Ecrit l'insulte générée dans le fichier \"Insultes.txt\" et fait un "
                          u"\"copier\" celle-ci."_s);
    btnCopier->setEnabled(false);
    btnGo = addButton("btnGo", u"?"_s, {464, 344, 25, 25}, u";-)"_s);
    // Its tooltip says nothing to a screen reader's user.
    btnGo->setAccessibleDescription(u"Ouvre la page du site de l'auteur dans le navigateur"_s);

    setTabOrder(btnGeneration, Memo1);
    setTabOrder(Memo1, btnQuitter);
    setTabOrder(btnQuitter, btnCopier);
    setTabOrder(btnCopier, btnGo);

    const QList<QAbstractButton *> buttons{btnGeneration, btnQuitter, btnCopier, btnGo};
    new ButtonKeys(buttons, this);
    new ButtonTips(buttons, this);

    connectHandler(btnGeneration, &QPushButton::clicked, this, &TForm1::btnGenerationClick);
    connectHandler(btnCopier, &QPushButton::clicked, this, &TForm1::btnCopierClick);
    connectHandler(btnQuitter, &QPushButton::clicked, this, &TForm1::btnQuitterClick);
    connectHandler(btnGo, &QPushButton::clicked, this, &TForm1::btnGoClick);
    connect(&m_pageOpener, &PageOpener::failed, this, qOverload<const QString &>(&showErrorBox));

    btnGeneration->setFocus();
    keepFixedSizeButMaximisable(this, scaled(clientSize));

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

QLabel *TForm1::addLabel(const char *name, const QString &text, QPoint position)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    QPalette lightText = label->palette();
    lightText.setColor(QPalette::WindowText, QPalette().color(QPalette::Base));
    label->setPalette(lightText);
    label->move(scaled(position));
    fitToText(label);
    return label;
}

QPushButton *TForm1::addButton(const char *name, const QString &text, const QRect &geometry,
                               const QString &toolTip)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(scaled(geometry));
    button->setToolTip(toolTip);
    button->setPalette(desktopColours());
    return button;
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
