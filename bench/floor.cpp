// The floor the program's start-up is measured against: the same window, its controls, geometry,
// palettes and fonts, built with bare Qt calls. No icon, no style of its own, no key or tooltip
// handling, no word tables: what any Qt program showing this window pays.
#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// The application's palette with every role marked as explicitly set, so that a widget given it
// takes nothing from its parent; the black background set on the window would otherwise reach it.
QPalette desktopColours()
{
    QPalette colours = QGuiApplication::palette();
    colours.setResolveMask(~QPalette::ResolveMask(0));
    return colours;
}

QFont fontOf(const QString &family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

QLabel *label(QWidget *window, const QString &text, QPoint position)
{
    auto *label = new QLabel(text, window);
    label->setTextFormat(Qt::PlainText);
    QPalette lightText = label->palette();
    // The text takes the colour that text fields have as background, since the window behind it is
    // black. Only this role is set: the others still come from the window.
    lightText.setColor(QPalette::WindowText, QPalette().color(QPalette::Base));
    label->setPalette(lightText);
    label->move(position);
    // No layout sizes the label, so it takes the size of its text here, in the font inherited from
    // the window: that font has to be set beforehand.
    label->adjustSize();
    return label;
}

void button(QWidget *window, const QString &text, const QRect &geometry, bool enabled = true)
{
    auto *button = new QPushButton(text, window);
    button->setGeometry(geometry);
    button->setPalette(desktopColours());
    button->setEnabled(enabled);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFontDatabase::addApplicationFont(QStringLiteral(ALGARADIX_MS_SANS_SERIF_FONT));

    QWidget window;
    window.setWindowTitle(u"UVK - L'algaradix v1.0"_s);
    window.setFont(fontOf(u"MS Sans Serif"_s, 11));
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.resize(506, 376);
    window.setMinimumSize(506, 376);

    QLabel *title = label(&window, u"Algaradix. v1.0"_s, {176, 0});
    QFont comic = fontOf(u"Comic Sans MS"_s, 20);
    // Setting even a default value marks it as chosen in this font, so the application's font
    // cannot supply another.
    comic.setStyleStrategy(QFont::PreferDefault);
    comic.setHintingPreference(QFont::PreferDefaultHinting);
    title->setFont(comic);
    QPalette red = title->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    title->setPalette(red);
    // label() measured the text at 11 pixels; the 20-pixel font needs a new size.
    title->adjustSize();

    // Created before the labels that lie on it, as later siblings are stacked above earlier ones.
    // The frame does not fill its background, so the window's black shows through and the palette
    // colours only its edges.
    auto *bevel = new QFrame(&window);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setPalette(desktopColours());
    bevel->setGeometry(16, 48, 473, 145);

    label(&window, u"Un chef un peu prise de tête ?"_s, {24, 56});
    label(&window, u"Un(e) ex un peu collant(e) ?"_s, {24, 72});
    label(&window,
          u"Vous voudriez leur dire votre manière de penser, mais la pire insulte dont vous vous "
          u"souvenez "_s,
          {24, 96});
    label(&window, u"Vous voudriez avoir la répartie qui tue de la mort qui calme ?"_s, {24, 128});
    label(&window, u"Alors l'Algaradix est pour vous. Cliquez, Copiez, Collez, et envoyez lui !"_s,
          {24, 152});
    label(&window,
          u"Si par la suite vous voulez vous faire pardonner, la B.Z.E. est LE complément idéal "_s,
          {24, 168});
    label(&window, u"http://vanneurs.test"_s, {192, 24});
    // Filled with the Window colour inherited from the window, black, so it hides what lies
    // beneath its rectangle.
    label(&window, u"est \"toi même\" ?"_s, {24, 112})->setAutoFillBackground(true);

    // Tab order follows the order of creation: this button, the memo, then the later buttons.
    button(&window, u"&Génération de l'UVK"_s, {16, 344, 155, 25});
    auto *memo = new QPlainTextEdit(&window);
    memo->setGeometry(16, 200, 473, 137);
    QFont memoFont = fontOf(u"Comic Sans MS"_s, 15);
    memoFont.setStyleStrategy(QFont::PreferDefault);
    memoFont.setHintingPreference(QFont::PreferDefaultHinting);
    memo->setFont(memoFont);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette memoColours = desktopColours();
    // While the window is inactive, a selection takes the colours of ordinary text and cannot be
    // told from it.
    memoColours.setColor(QPalette::Inactive, QPalette::Highlight,
                         memoColours.color(QPalette::Active, QPalette::Base));
    memoColours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         memoColours.color(QPalette::Active, QPalette::Text));
    memo->setPalette(memoColours);
    button(&window, u"&Quitter"_s, {384, 344, 75, 25});
    button(&window, u"&Copier/Sauver"_s, {176, 344, 89, 25}, false);
    button(&window, u"?"_s, {464, 344, 25, 25});

    window.show();
    return app.exec();
}
