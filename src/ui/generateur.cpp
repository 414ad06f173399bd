#include "generateur.h"

#include "buttonkeys.h"
#include "buttontips.h"
#include "errorbox.h"
#include "fonts.h"
#include "maker.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize clientSize{506, 376};
}

TForm1::TForm1(const std::function<QDateTime()> &clock) : m_clock(clock)
{
    setWindowTitle(u"UVK - L'algaradix v1.0"_s);
    setFont(msSansSerif());
    QPalette blackWindow = palette();
    blackWindow.setColor(QPalette::Window, Qt::black);
    setPalette(blackWindow);
    resize(clientSize);

    lblTitre = addLabel("lblTitre", u"Algaradix. v1.0"_s, {176, 0});
    lblTitre->setFont(comicSansMs(20));
    QPalette red = lblTitre->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblTitre->setPalette(red);
    lblTitre->adjustSize();

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(u"Bevel1"_s);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(16, 48, 473, 145);

    Label1 = addLabel("Label1", u"Un chef un peu prise de tête ?"_s, {24, 56});
    Label2 = addLabel("Label2", u"Un(e) ex un peu collant(e) ?"_s, {24, 72});
    Label3 = addLabel("Label3",
                      u"Vous voudriez leur dire votre manière de penser, mais la pire insulte dont "
                      u"vous vous souvenez "_s,
                      {24, 96});
    Label4 = addLabel("Label4", u"Vous voudriez avoir la répartie qui tue de la mort qui calme ?"_s,
                      {24, 128});
    Label6 = addLabel(
        "Label6", u"Alors l'Algaradix est pour vous. Cliquez, Copiez, Collez, et envoyez lui !"_s,
        {24, 152});
    Label7 = addLabel("Label7",
                      u"Si par la suite vous voulez vous faire pardonner, la B.Z.E. est LE "
                      u"complément idéal "_s,
                      {24, 168});
    Label8 = addLabel("Label8", makerSiteAddress(), {192, 24});
    Label9 = addLabel("Label9", u"est \"toi même\" ?"_s, {24, 112});
    // Painted over whatever lies beneath it, with the window's black.
    Label9->setAutoFillBackground(true);

    btnGeneration = addButton("btnGeneration", u"&Génération de l'UVK"_s, {16, 344, 155, 25},
                              u"Cliquer ici pour générer une Insulte."_s);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setGeometry(16, 200, 473, 137);
    Memo1->setFont(comicSansMs(15));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    // The selection shows only while the box has the focus.
    QPalette memoColours = Memo1->palette();
    memoColours.setColor(QPalette::Inactive, QPalette::Highlight,
                         memoColours.color(QPalette::Active, QPalette::Base));
    memoColours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         memoColours.color(QPalette::Active, QPalette::Text));
    Memo1->setPalette(memoColours);

    btnQuitter = addButton("btnQuitter", u"&Quitter"_s, {384, 344, 75, 25},
                           u"Quitte le programme le temps d'une pause café."_s);
    btnCopier = addButton("btnCopier", u"&Copier/Sauver"_s, {176, 344, 89, 25},
                          u"Ecrit l'insulte générée dans le fichier \"Insultes.txt\" et fait un "
                          u"\"copier\" celle-ci."_s);
    btnCopier->setEnabled(false);
    btnGo = addButton("btnGo", u"?"_s, {464, 344, 25, 25}, u";-)"_s);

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
    keepFixedSizeButMaximisable();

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
    label->move(position);
    label->adjustSize();
    return label;
}

QPushButton *TForm1::addButton(const char *name, const QString &text, const QRect &geometry,
                               const QString &toolTip)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setToolTip(toolTip);
    return button;
}

void TForm1::keepFixedSizeButMaximisable()
{
    // A fixed size would make window managers grey out maximise. Instead, on X11, the frame may
    // only grow by steps too large for any screen: dragging its edges does nothing, maximise works.
    // Qt passes these two hints on only once the native window exists.
    setMinimumSize(clientSize);
    create();
    if (QGuiApplication::platformName() == u"xcb"_s) {
        windowHandle()->setBaseSize(clientSize);
        windowHandle()->setSizeIncrement({100000, 100000});
    }
}
