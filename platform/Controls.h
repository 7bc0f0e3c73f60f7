// Thin controls on Qt with the component library's behaviours that the main window relies on:
// a list box whose click runs only for the user, a check box whose click runs on every change,
// transparent labels, pictures, panels, buttons, window timers and a line store.
#pragma once

#include "platform/Async.h"
#include "platform/Events.h"
#include "platform/Input.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QTimer;

// Events that the user or a timer sets off end in the error box when they fail; events run from
// code (SetChecked, Click, Fire) pass their errors to the caller.

// A list of text items. OnClick runs when the user selects an item with the mouse (also on the
// item already selected) or moves the selection with the keyboard, never when ItemIndex is set
// from code. The items are rows of a light model over their texts: a long list costs little more
// than its strings.
class TListBox : public QListView {
public:
    explicit TListBox(QWidget *Parent = nullptr);

    int Count() const;
    QString Items(int Index) const;
    void AddItem(const QString &Text);
    void AddItems(const QStringList &Texts);
    void Clear();
    // Item Index's tooltip, which is also the description a screen reader gives of it.
    void SetItemHint(int Index, const QString &Hint);

    // The selected index, -1 for none.
    int ItemIndex() const;
    // Selects Index (an index outside the items clears the selection); runs no OnClick.
    void SetItemIndex(int Index);
    // The items drawn narrower or smaller where the widest does not fit the list in its font.
    void FitText();
    // The width an item's text may take in the list, beside a vertical scroll bar.
    int TextRoom() const;

    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent *Event) override;
    // A scroll makes Qt ask the display where the pointer is, to mark the row under it: a round
    // trip for every list scrolled to its choice while the window is built. Only a list under
    // the pointer has such a row.
    void verticalScrollbarValueChanged(int Value) override;
    void horizontalScrollbarValueChanged(int Value) override;

private:
    class TItems;
    void RowChanged();
    void Click();
    TItems *FItems;
    int FUpdating = 0;
    bool FClicked = false;
};

// A check box. OnClick runs whenever Checked changes, by the user or from code.
class TCheckBox : public QCheckBox {
public:
    explicit TCheckBox(QWidget *Parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool Value);
    QString Caption() const { return text(); }
    // Caption colour and the background behind box and caption.
    void SetColors(const QColor &Text, const QColor &Background);
    // Runs OnClick.
    void Click();
    // The caption drawn narrower or smaller where it does not fit beside the box in its font.
    void FitText();

    TNotifyEvent OnClick;

private:
    int FSettingFromCode = 0;
};

// A caption. Transparent by default, so the parent's picture shows through; sized to its text
// unless AutoSize is turned off.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget *Parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &Value);
    bool AutoSize = true;
    // An opaque label fills its rectangle with Color.
    void SetOpaque(const QColor &Color);
    void SetFontColor(const QColor &Color);
    // The room the caption may fill from its top-left corner. From now on every caption is drawn
    // in the label's present font where it fits the room, else narrower or smaller (see
    // FittingFont). An empty room sets no limit.
    void SetRoom(const QSize &Room);
    // For a hidden caption: once it is next shown it is sized to its caption in its font and
    // given the room Room finds for it then; until then its captions are not measured.
    void SetRoomWhenShown(std::function<QSize(const TLabel *)> Room);
    QSize Room() const { return FRoom; }
    // QLabel's size for the caption, laid out once. QLabel lays a caption out three times for
    // its first hint (for no width, any width and its own), where a caption that does not wrap
    // has one size; it is kept until the caption, the font, the alignment, the margins or the
    // minimum size change.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void FitToRoom();
    QSize FRoom;
    QFont FOwnFont;
    std::function<QSize(const TLabel *)> FPendingRoom;
    struct THint {
        QString Text;
        QFont Font;
        Qt::Alignment Alignment;
        QMargins Margins;
        QSize Minimum;
        QSize Size;
    };
    mutable std::optional<THint> FHint;
};

// A push button; OnClick runs on the user's click and on Click().
class TButton : public QPushButton {
public:
    explicit TButton(QWidget *Parent = nullptr);

    QString Caption() const { return text(); }
    void Click();
    // The caption drawn narrower or smaller where it does not fit the button in its font.
    void FitText();

    TNotifyEvent OnClick;
};

// A picture. Stretch scales it to the control; AutoSize sizes the control to it; Transparent
// draws its bottom-left pixel's colour as see-through (pictures with alpha are see-through
// anyway). OnClick runs on a left press and release inside; OnMouseMove on every movement.
class TImage : public QWidget {
public:
    explicit TImage(QWidget *Parent = nullptr);
    ~TImage() override;

    const QPixmap &Picture() const;
    // Takes a picture (a resource path such as ":/moon/moon01.bmp"); false when it cannot be
    // read. Only its size is read now: the pixels are decoded when the picture is first needed,
    // so that start-up does not decode the pictures that are never shown. On a screen of more
    // than one device pixel per pixel the "@2x" picture beside it (":/moon/moon01@2x.png"), where
    // there is one, is shown in its place at the same size.
    bool LoadPicture(const QString &Path);
    void SetPicture(const QPixmap &Picture);
    // Starts decoding a picture taken by LoadPicture on a worker thread, for a picture that is
    // about to be shown: the paint that needs it then waits at most for the rest of the work.
    void DecodeInBackground();
    // Takes a picture that is about to be shown and starts decoding it on a worker thread at
    // once. The file is not read here first (only an AutoSize control reads the picture's size):
    // a picture that cannot be read shows nothing.
    void LoadPictureToShow(const QString &Path);

    bool Stretch = false;
    bool AutoSize = false;
    // A picture taken by LoadPicture or LoadPictureToShow lets its pixels go once the control
    // is hidden, and is decoded again when next needed: for pictures shown one at a time.
    bool ReleaseWhenHidden = false;
    // Hiding leaves the control in its place and only stops drawing it, and the mouse reaches
    // what lies beneath as if it were gone: for a small picture that blinks, whose hiding and
    // showing then costs no questions to the display (Qt asks the pointer's place whenever a
    // control under it shows or hides).
    bool HidesInPlace = false;
    // The picture is drawn turned about its centre, counterclockwise by Degrees; the corners it
    // turns away from show what lies behind the control.
    void SetTurn(double Degrees);
    void SetTransparent(bool Value);
    bool Transparent() const { return FTransparent; }

    // The control's own visibility flag (it may be set while the window is hidden).
    bool Visible() const;
    // Showing a picture starts decoding it.
    void SetVisible(bool Value);
    int Left() const { return x(); }
    int Top() const { return y(); }
    void SetLeft(int Value) { move(Value, y()); }
    void SetTop(int Value) { move(x(), Value); }

    TNotifyEvent OnClick;
    TMouseMoveEvent OnMouseMove;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    // Any picture taken by LoadPicture or LoadPictureToShow lets its pixels go while its window
    // is hidden (nothing shows then), and starts decoding again when the window shows.
    void hideEvent(QHideEvent *Event) override;
    void showEvent(QShowEvent *Event) override;

private:
    void PreparePicture() const;
    void DecodePending() const;
    void DropDecoding();
    void DropPixels();
    void TakePending(const QString &Path, const QSize &Size);
    void ReleaseLater();
    QString FPath; // the picture's file, empty for one set by SetPicture
    bool FReleaseQueued = false;
    bool FWindowHidden = false; // hidden with its window, which has not shown again since
    mutable QString FPendingPath;
    mutable TSharedWork<QImage> FDecoding;
    mutable QPixmap FSource;
    mutable QPixmap FPicture;
    mutable QPixmap FTurned; // FPicture turned by FTurn, made when first painted
    double FTurn = 0;
    bool FTransparent = false;
    bool FPressed = false;
    bool FHiddenInPlace = false;
};

// The picture of a file (a resource path such as ":/sun.bmp"), read in the format its name gives
// (so that Qt loads no image plugin to ask which format it is), else by its contents; null when
// it cannot be read. A "@2x" picture has two device pixels per pixel.
QImage ReadStoredPicture(const QString &Path);

// The picture turned about its centre, counterclockwise by Degrees, at its own size: a half turn
// moves every pixel exactly, other angles resample smoothly, the corners turned away from are
// transparent.
QPixmap TurnedPixmap(const QPixmap &Picture, double Degrees);

// A plain rectangle in one colour that holds other controls; no bevel. One that takes the
// keyboard focus shows it by a dotted frame along its edge.
class TPanel : public QWidget {
public:
    explicit TPanel(QWidget *Parent = nullptr);
    void SetColor(const QColor &Color);

protected:
    void paintEvent(QPaintEvent *Event) override;
};

// A window timer. Enabling a running timer does not restart it; changing the interval of a
// running timer restarts its count; an interval of 0 never fires. Fire() runs OnTimer at once.
class TTimer : public QObject {
public:
    explicit TTimer(QObject *Owner = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int Interval() const { return FInterval; }
    void SetInterval(int Value);
    // Whether the underlying timer counts now (enabled, with an interval), and the milliseconds
    // left until it fires (-1 when it does not count).
    bool Running() const;
    int RemainingTime() const;

    void Fire();

    TNotifyEvent OnTimer;

private:
    void Update();
    QTimer *FTimer;
    bool FEnabled = true;
    int FInterval = 1000;
};

// An invisible multi-line text control used as a store of text lines.
class TMemo : public QWidget {
public:
    explicit TMemo(QWidget *Parent = nullptr);

    const QStringList &Lines() const { return FLines; }
    void SetLines(const QStringList &Lines) { FLines = Lines; }
    int Count() const { return static_cast<int>(FLines.size()); }
    // Line Index (from 0); empty when it does not exist.
    QString Line(int Index) const;
    // Replaces line Index, adding empty lines before it when needed.
    void SetLine(int Index, const QString &Text);

private:
    QStringList FLines;
};
