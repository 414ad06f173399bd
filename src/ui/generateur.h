// The main window and the generator's state that lives exactly as long as it.
#pragma once

#include "generator/randomdraw.h"
#include "generator/uvanne.h"
#include "generator/wordtables.h"
#include "pageopener.h"
#include "windowlook.h"

#include <QWidget>

#include <functional>
#include <memory>

struct ControlDesign;
enum class FontRole;
class QAbstractButton;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm1 : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    // `clock` gives the time the random draws are seeded with.
    explicit TForm1(const std::function<QDateTime()> &clock = &QDateTime::currentDateTimeUtc);
    ~TForm1() override;

private:
    // Generator
    void FormCreate();
    void FormDestroy();
    void InitialiserTableaux();
    int GenererChiffre(int bound);
    QString GenererPartieTexte(int index, const WordTable &table);
    void btnGenerationClick();

    // Journal
    void btnCopierClick();
    void ecrireFichier(const QString &line);

    void btnQuitterClick();
    void btnGoClick();

    // What the constructor's steps pass on, from the controls as they are created.
    struct CreatedControls
    {
        QList<QWidget *> inTabOrder;
        QList<QAbstractButton *> buttons;
    };

    bool event(QEvent *event) override;

    // The constructor's steps, in order.
    void setUpLook();
    CreatedControls createControls();
    void setUpKeysAndTabOrder(const CreatedControls &controls);
    void followDesktopColours();
    void connectHandlers();
    void setUpFrame();

    QWidget *createControl(const ControlDesign &design);
    // The members below, each with the name of the control the design gives it.
    static auto keptControls();
    void keep(QWidget *control);
    QFont fontFor(FontRole role) const;
    WindowLook lookOfItsScreen() const;
    void setTaglineFont(const WindowLook &look);
    // What every text in the window's own font has of room, at the window's scale.
    QList<std::pair<QString, int>> roomForTexts() const;

    // Positions and sizes are those of a 96-dpi screen, multiplied by the window's scale.
    QRect scaled(const QRect &designed) const;
    QPoint scaled(QPoint designed) const;
    QSize scaled(QSize designed) const;

    QLabel *lblTitre = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QPushButton *btnGeneration = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btnQuitter = nullptr;
    QPushButton *btnCopier = nullptr;
    QPushButton *btnGo = nullptr;

    qreal m_scale = 1;
    const std::function<QDateTime()> m_clock;
    RandomDraw m_randomDraw;
    PageOpener m_pageOpener;
};

// Created by the window's creation handler, destroyed by its destruction handler.
extern std::unique_ptr<WordTable> tableau1;
extern std::unique_ptr<WordTable> tableau2;
extern std::unique_ptr<WordTable> tableau3;
extern std::unique_ptr<WordTable> tableau4;
extern std::unique_ptr<WordTable> tableau5;
extern std::unique_ptr<WordTable> tableau6;
extern std::unique_ptr<WordTable> tableau7;
extern std::unique_ptr<WordTable> tableau8;
extern std::unique_ptr<WordTable> tableau9;
extern std::unique_ptr<WordTable> tableau10;
extern std::unique_ptr<WordTable> tableau11;
extern std::unique_ptr<WordTable> tableau12;
extern std::unique_ptr<Tvanne> vanne;
