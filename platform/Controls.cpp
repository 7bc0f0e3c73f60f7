#include "platform/Controls.h"

#include "platform/Async.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Memory.h"
#include "platform/TextFit.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QBitmap>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHideEvent>
#include <QImage>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QResource>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
TShiftState ShiftStateOf(const QMouseEvent *Event) {
    TShiftState Shift;
    const Qt::KeyboardModifiers Mods = Event->modifiers();
    const Qt::MouseButtons Buttons = Event->buttons();
    if (Mods & Qt::ShiftModifier)
        Shift |= ssShift;
    if (Mods & Qt::AltModifier)
        Shift |= ssAlt;
    if (Mods & Qt::ControlModifier)
        Shift |= ssCtrl;
    if (Buttons & Qt::LeftButton)
        Shift |= ssLeft;
    if (Buttons & Qt::RightButton)
        Shift |= ssRight;
    if (Buttons & Qt::MiddleButton)
        Shift |= ssMiddle;
    return Shift;
}

void SetTextColor(QWidget *W, const QColor &Color) {
    QPalette P = W->palette();
    P.setColor(QPalette::WindowText, Color);
    P.setColor(QPalette::Text, Color);
    P.setColor(QPalette::ButtonText, Color);
    W->setPalette(P);
}
} // namespace

// --- TListBox ---

// The items' texts, and the hints of the few items that have one. Rows answer as a list
// widget's items do, so that the view draws them and a screen reader reads them alike.
class TListBox::TItems : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const QStringList &Texts() const { return FTexts; }

    int rowCount(const QModelIndex &Parent = QModelIndex()) const override {
        return Parent.isValid() ? 0 : static_cast<int>(FTexts.size());
    }

    QVariant data(const QModelIndex &Index, int Role) const override {
        if (!Index.isValid() || Index.row() >= FTexts.size())
            return {};
        switch (Role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return FTexts.at(Index.row());
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole: {
            const auto It = FHints.constFind(Index.row());
            return It == FHints.constEnd() ? QVariant() : QVariant(*It);
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &Index) const override {
        if (!Index.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled |
               Qt::ItemIsDragEnabled;
    }

    void Append(const QStringList &Texts) {
        if (Texts.isEmpty())
            return;
        const int First = static_cast<int>(FTexts.size());
        beginInsertRows(QModelIndex(), First, First + static_cast<int>(Texts.size()) - 1);
        // An empty list shares the texts instead of copying them.
        if (FTexts.isEmpty())
            FTexts = Texts;
        else
            FTexts += Texts;
        endInsertRows();
    }

    void Clear() {
        beginResetModel();
        FTexts.clear();
        FHints.clear();
        endResetModel();
    }

    void SetHint(int Row, const QString &Hint) {
        if (Row < 0 || Row >= FTexts.size())
            return;
        FHints.insert(Row, Hint);
        const QModelIndex Changed = index(Row);
        emit dataChanged(Changed, Changed, {Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    }

private:
    QStringList FTexts;
    QHash<int, QString> FHints;
};

TListBox::TListBox(QWidget *Parent) : QListView(Parent), FItems(new TItems(this)) {
    setModel(FItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { RowChanged(); });
}

int TListBox::Count() const {
    return FItems->rowCount();
}

QString TListBox::Items(int Index) const {
    return Index >= 0 && Index < Count() ? FItems->Texts().at(Index) : QString();
}

void TListBox::AddItem(const QString &Text) {
    ++FUpdating;
    FItems->Append(QStringList{Text});
    --FUpdating;
}

void TListBox::AddItems(const QStringList &Texts) {
    ++FUpdating;
    FItems->Append(Texts);
    --FUpdating;
}

void TListBox::Clear() {
    ++FUpdating;
    FItems->Clear();
    --FUpdating;
}

void TListBox::SetItemHint(int Index, const QString &Hint) {
    FItems->SetHint(Index, Hint);
}

int TListBox::ItemIndex() const {
    const QModelIndex Current = currentIndex();
    if (!Current.isValid() || Current.row() >= Count())
        return -1;
    return selectionModel()->isSelected(Current) ? Current.row() : -1;
}

void TListBox::SetItemIndex(int Index) {
    ++FUpdating;
    if (Index >= 0 && Index < Count()) {
        const QModelIndex Chosen = FItems->index(Index);
        selectionModel()->setCurrentIndex(Chosen, QItemSelectionModel::ClearAndSelect);
        scrollTo(Chosen);
    } else {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    }
    --FUpdating;
}

// The selection follows the user (mouse, keys); a current row set without selecting it, as the
// view does on focus, is no click.
void TListBox::RowChanged() {
    if (FUpdating == 0 && ItemIndex() >= 0)
        Guarded([this] { Click(); });
}

int TListBox::TextRoom() const {
    // An item view draws an item's text inside a margin on each side of the item.
    const int Margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    int Room = contentsRect().width() - 2 * Margin;
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        Room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()) +
                style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, this);
    return Room;
}

void TListBox::FitText() {
    const QStringList &Texts = FItems->Texts();
    setFont(FittingFontForWidth(
        font(), [&Texts](const QFont &F) { return WidestByAdvances(F, Texts); }, TextRoom()));
}

void TListBox::verticalScrollbarValueChanged(int Value) {
    if (underMouse())
        QListView::verticalScrollbarValueChanged(Value);
}

void TListBox::horizontalScrollbarValueChanged(int Value) {
    if (underMouse())
        QListView::horizontalScrollbarValueChanged(Value);
}

void TListBox::mousePressEvent(QMouseEvent *Event) {
    FClicked = false;
    QListView::mousePressEvent(Event);
    // A press on the item already selected changes no selection but is still a click.
    if (!FClicked && Event->button() == Qt::LeftButton && ItemIndex() >= 0 &&
        indexAt(Event->position().toPoint()).isValid())
        Guarded([this] { Click(); });
}

void TListBox::Click() {
    FClicked = true;
    if (OnClick)
        OnClick(this);
}

// --- TCheckBox ---

namespace {
// The application's style with the component library's check box: a box of 13 pixels and its
// caption close beside it, which leaves the caption the room the window was laid out with.
class TCompactCheckBoxStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric Metric, const QStyleOption *Option,
                    const QWidget *Widget) const override {
        if (Metric == PM_CheckBoxLabelSpacing)
            return 3;
        if (Metric == PM_IndicatorWidth || Metric == PM_IndicatorHeight)
            return 13;
        return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
};

QStyle *CompactCheckBoxStyle() {
    static QPointer<QStyle> Style;
    if (!Style) {
        Style = new TCompactCheckBoxStyle;
        Style->setParent(QCoreApplication::instance());
    }
    return Style;
}
} // namespace

TCheckBox::TCheckBox(QWidget *Parent) : QCheckBox(Parent) {
    setStyle(CompactCheckBoxStyle());
    connect(this, &QCheckBox::toggled, this, [this](bool) {
        if (FSettingFromCode == 0)
            Guarded([this] { Click(); });
    });
}

void TCheckBox::SetChecked(bool Value) {
    if (Value == isChecked())
        return;
    ++FSettingFromCode;
    setChecked(Value);
    --FSettingFromCode;
    Click(); // from code: an error goes back to the caller
}

void TCheckBox::Click() {
    if (OnClick)
        OnClick(this);
}

void TCheckBox::FitText() {
    QStyleOptionButton Option;
    initStyleOption(&Option);
    const QRect Room = style()->subElementRect(QStyle::SE_CheckBoxContents, &Option, this);
    setFont(TextFittingFont(font(), text(), Room.size()));
}

void TCheckBox::SetColors(const QColor &Text, const QColor &Background) {
    QPalette P = palette();
    P.setColor(QPalette::WindowText, Text);
    // A disabled box shows its caption halfway to the background.
    P.setColor(QPalette::Disabled, QPalette::WindowText,
               QColor((Text.red() + Background.red()) / 2, (Text.green() + Background.green()) / 2,
                      (Text.blue() + Background.blue()) / 2));
    P.setColor(QPalette::Window, Background);
    P.setColor(QPalette::Button, Background); // the background role of a button
    setPalette(P);
    setAutoFillBackground(true);
}

// --- TLabel ---

TLabel::TLabel(QWidget *Parent) : QLabel(Parent) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setTextFormat(Qt::PlainText);
}

QSize TLabel::sizeHint() const {
    // What QLabel measures otherwise: wrapped, rich or selectable text, a frame, a margin, an
    // indent, a shortcut or no text.
    if (wordWrap() || textFormat() != Qt::PlainText || frameWidth() != 0 || margin() != 0 ||
        indent() >= 0 || buddy() || text().isEmpty() ||
        (textInteractionFlags() &
         (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)))
        return QLabel::sizeHint();
    ensurePolished();
    const QMargins Margins = contentsMargins();
    if (FHint && FHint->Text == text() && FHint->Font == font() &&
        FHint->Alignment == alignment() && FHint->Margins == Margins &&
        FHint->Minimum == minimumSize())
        return FHint->Size;
    // As QLabel lays it out: from the left or right edge as aligned, tabs expanded.
    const Qt::LayoutDirection Direction =
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int Flags = int(QStyle::visualAlignment(Direction, alignment()) &
                          ~(Qt::AlignVCenter | Qt::AlignHCenter)) |
                      Qt::TextExpandTabs;
    const int ExtraWidth = Margins.left() + Margins.right();
    const int ExtraHeight = Margins.top() + Margins.bottom();
    const QRect Box = fontMetrics().boundingRect(0, 0, 2000 - ExtraWidth, 2000, Flags, text());
    const QSize Size =
        QSize(Box.width() + ExtraWidth, Box.height() + ExtraHeight).expandedTo(minimumSize());
    FHint = THint{text(), font(), alignment(), Margins, minimumSize(), Size};
    return Size;
}

void TLabel::SetCaption(const QString &Value) {
    if (Value == text())
        return;
    setText(Value);
    if (FPendingRoom)
        return; // fitted and sized once shown
    FitToRoom();
    if (AutoSize)
        resize(sizeHint());
}

void TLabel::SetRoomWhenShown(std::function<QSize(const TLabel *)> Room) {
    FPendingRoom = std::move(Room);
}

void TLabel::showEvent(QShowEvent *Event) {
    if (FPendingRoom) {
        const auto Room = std::move(FPendingRoom);
        FPendingRoom = nullptr;
        resize(sizeHint());
        SetRoom(Room(this));
    }
    QLabel::showEvent(Event);
}

void TLabel::SetRoom(const QSize &Room) {
    FPendingRoom = nullptr;
    FRoom = Room;
    FOwnFont = font();
    FitToRoom();
    if (AutoSize)
        resize(sizeHint());
}

void TLabel::FitToRoom() {
    if (FRoom.isEmpty())
        return;
    const auto Use = [this](const QFont &F) {
        if (!(font() == F))
            setFont(F);
    };
    // The label's own size for the caption in each font tried: what AutoSize gives it.
    Use(FittingFontForSize(
        FOwnFont,
        [this, &Use](const QFont &F) {
            Use(F);
            return QSizeF(sizeHint());
        },
        FRoom));
}

void TLabel::SetOpaque(const QColor &Color) {
    setAttribute(Qt::WA_TranslucentBackground, false);
    // The translucent background also set "no system background", which would keep the filled
    // background off the screen.
    setAttribute(Qt::WA_NoSystemBackground, false);
    QPalette P = palette();
    P.setColor(QPalette::Window, Color);
    setPalette(P);
    setAutoFillBackground(true);
}

void TLabel::SetFontColor(const QColor &Color) {
    SetTextColor(this, Color);
}

// --- TButton ---

TButton::TButton(QWidget *Parent) : QPushButton(Parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Guarded([this] { Click(); }); });
}

void TButton::Click() {
    if (OnClick)
        OnClick(this);
}

void TButton::FitText() {
    QStyleOptionButton Option;
    initStyleOption(&Option);
    const QRect Room = style()->subElementRect(QStyle::SE_PushButtonContents, &Option, this);
    setFont(TextFittingFont(font(), text(), Room.size()));
}

// --- TImage ---

namespace {
// Pictures are read with the format their file name gives, so that Qt does not load every image
// plugin to ask whether it reads the format; where that fails (a file whose contents are not
// what its name says), with Qt's detection of the format. Try returns whether it got its result.
bool ReadPictureFile(const QString &Path, const std::function<bool(QImageReader &)> &Try) {
    for (const bool ByName : {true, false}) {
        QFile File(Path);
        if (!File.open(QIODevice::ReadOnly))
            return false;
        QImageReader Reader(&File,
                            ByName ? QFileInfo(Path).suffix().toLower().toLatin1() : QByteArray());
        Reader.setAutoDetectImageFormat(!ByName);
        if (Try(Reader))
            return true;
    }
    return false;
}

// The program's pictures are stored in the program file, which the system maps into memory: the
// pages a picture was read from stay in the program's memory after it has been decoded or its
// size read (with their neighbours, which the system maps along). Handing them back costs only a
// new read from the system's file cache when the picture is read again.
void ReleaseStoredBytes(const QString &Path) {
    const QResource Stored(Path);
    if (Stored.isValid() && Stored.compressionAlgorithm() == QResource::NoCompression)
        ReleaseStoredPages(Stored.data(), static_cast<size_t>(Stored.size()));
}

// The pixels of a stored BMP, uncompressed and top row first, without decoding:
// - of 8 bits a pixel with the palette of the 256 greys: the levels of grey;
// - of 32 bits with a 40-byte header: as a screen of 24 or 32 bits takes them (blue, green, red,
//   255);
// - of 32 bits with a header of version 4 or 5 and the masks of blue, green, red and alpha in
//   that order of bytes: those pixels with their transparency, the alpha not multiplied in.
// The picture is made over the stored bytes (the screen's form without a copy); one of 32 bits
// whose pixels do not start on a 4-byte boundary, from a copy of them. Null for any other file.
QImage StoredPicture(const QString &Path) {
    const QResource Stored(Path);
    constexpr qint64 HeaderSize = 54;
    if (!Stored.isValid() || Stored.compressionAlgorithm() != QResource::NoCompression ||
        !Stored.data() || Stored.size() < HeaderSize)
        return {};
    const uchar *Bytes = Stored.data();
    if (Bytes[0] != 'B' || Bytes[1] != 'M')
        return {};
    const auto PixelsAt = qFromLittleEndian<quint32>(Bytes + 10);
    const auto InfoSize = qFromLittleEndian<quint32>(Bytes + 14);
    const auto Width = qFromLittleEndian<qint32>(Bytes + 18);
    const auto Height = qFromLittleEndian<qint32>(Bytes + 22);
    const auto Bits = qFromLittleEndian<quint16>(Bytes + 28);
    const auto Compression = qFromLittleEndian<quint32>(Bytes + 30);
    const auto Colours = qFromLittleEndian<quint32>(Bytes + 46);
    // A negative height: the top row first.
    constexpr qint32 Largest = 1 << 15;
    if (Width <= 0 || Width > Largest || Height >= 0 || Height < -Largest ||
        PixelsAt < 14 + qint64(InfoSize) || PixelsAt > Stored.size())
        return {};
    const qint64 Rows = -qint64(Height);
    const auto Fits = [&](qint64 Stride) {
        return qint64(PixelsAt) + Rows * Stride <= Stored.size();
    };
    // Over the stored rows; pixels of 32 bits where they are aligned for it, else a copy.
    const auto Picture = [&](qint64 Stride, QImage::Format Format) -> QImage {
        if (!Fits(Stride))
            return {};
        const uchar *Pixels = Bytes + PixelsAt;
        if (Format == QImage::Format_Grayscale8 ||
            reinterpret_cast<uintptr_t>(Pixels) % alignof(quint32) == 0)
            return QImage(Pixels, Width, int(Rows), qsizetype(Stride), Format);
        QImage Copy(Width, int(Rows), Format);
        if (Copy.isNull())
            return {};
        for (int Row = 0; Row < Rows; ++Row)
            std::memcpy(Copy.scanLine(Row), Pixels + Row * Stride,
                        size_t(std::min<qint64>(Stride, Copy.bytesPerLine())));
        return Copy;
    };
    if (Bits == 32 && InfoSize == 40 && Compression == 0)
        return Picture(qint64(Width) * 4, QImage::Format_RGB32);
    // BI_BITFIELDS: the masks of red, green, blue and alpha follow the 40 bytes.
    constexpr quint32 BitFields = 3;
    if (Bits == 32 && (InfoSize == 108 || InfoSize == 124) && Compression == BitFields) {
        if (qFromLittleEndian<quint32>(Bytes + 54) != 0x00FF0000u ||
            qFromLittleEndian<quint32>(Bytes + 58) != 0x0000FF00u ||
            qFromLittleEndian<quint32>(Bytes + 62) != 0x000000FFu ||
            qFromLittleEndian<quint32>(Bytes + 66) != 0xFF000000u)
            return {};
        return Picture(qint64(Width) * 4, QImage::Format_ARGB32);
    }
    // Rows of 8 bits are padded to 4 bytes.
    const qint64 Stride = (qint64(Width) + 3) / 4 * 4;
    if (Bits != 8 || InfoSize != 40 || Compression != 0 || Colours != 256 ||
        PixelsAt < HeaderSize + 4 * 256 || !Fits(Stride))
        return {};
    for (int Level = 0; Level < 256; ++Level) {
        const uchar *Entry = Bytes + HeaderSize + 4 * Level; // blue, green, red, 0
        if (Entry[0] != Level || Entry[1] != Level || Entry[2] != Level)
            return {};
    }
    return Picture(Stride, QImage::Format_Grayscale8);
}

QSize PictureSize(const QString &Path) {
    // Also for the reader's sake: it gives no valid size for a BMP stored top row first.
    if (const QImage InPlace = StoredPicture(Path); !InPlace.isNull())
        return InPlace.size();
    QSize Size;
    ReadPictureFile(Path, [&Size](QImageReader &Reader) {
        Size = Reader.canRead() ? Reader.size() : QSize();
        return Size.isValid();
    });
    ReleaseStoredBytes(Path);
    return Size;
}

// Qt's name of a picture drawn for two device pixels per pixel: "name@2x.png" beside "name.png".
const QLatin1String SharpSuffix("@2x");

QImage ReadPicture(const QString &Path) {
    if (QImage InPlace = StoredPicture(Path); !InPlace.isNull())
        return InPlace;
    QImage Image;
    ReadPictureFile(Path, [&Image](QImageReader &Reader) {
        Image = Reader.read();
        return !Image.isNull();
    });
    ReleaseStoredBytes(Path);
    if (QFileInfo(Path).completeBaseName().endsWith(SharpSuffix))
        Image.setDevicePixelRatio(2);
    return Image;
}

// The file to read for a screen of Ratio device pixels per pixel: the "@2x" picture beside Path
// where the screen has more than one and there is such a picture, else Path. The sharp picture
// of one stored for showing in place ("moon01.bmp") is a PNG ("moon01@2x.png"), four times the
// pixels being too many to store uncompressed.
QString PictureForRatio(const QString &Path, qreal Ratio) {
    if (Ratio <= 1)
        return Path;
    const qsizetype Dot = Path.lastIndexOf(QLatin1Char('.'));
    if (Dot <= Path.lastIndexOf(QLatin1Char('/')))
        return Path;
    for (const QString &Suffix : {Path.mid(Dot), QStringLiteral(".png")}) {
        const QString Sharp = Path.left(Dot) + SharpSuffix + Suffix;
        if (QFile::exists(Sharp))
            return Sharp;
    }
    return Path;
}

// One row of grey levels as the screen's pixels; the rows do not overlap.
void GreysToScreen(const uchar *__restrict From, quint32 *__restrict To, int Width) {
    for (int X = 0; X < Width; ++X)
        To[X] = 0xff000000u | quint32(From[X]) * 0x010101u;
}

// The pixmap of Picture, read from Path. One made over the stored bytes in a form the screen does
// not take is converted: the stored pages are not needed any more.
QPixmap ScreenPixmap(const QString &Path, const QImage &Picture) {
    if (Picture.format() != QImage::Format_Grayscale8 || Picture.isNull())
        return QPixmap::fromImage(Picture);
    // Each level becomes its grey, in one pass the compiler makes wide; Qt's conversion goes
    // through a general pixel pipeline.
    QImage Screen(Picture.size(), QImage::Format_RGB32);
    Screen.setDevicePixelRatio(Picture.devicePixelRatio());
    const int Width = Picture.width();
    for (int Y = 0; Y < Picture.height(); ++Y)
        GreysToScreen(Picture.constScanLine(Y), reinterpret_cast<quint32 *>(Screen.scanLine(Y)),
                      Width);
    ReleaseStoredBytes(Path);
    return QPixmap::fromImage(std::move(Screen));
}
} // namespace

QImage ReadStoredPicture(const QString &Path) {
    return ReadPicture(Path);
}

TImage::TImage(QWidget *Parent) : QWidget(Parent) {
    setMouseTracking(true);
}

// A decoding still queued or running is waited for: it must not outlive the application.
TImage::~TImage() {
    DropDecoding();
}

void TImage::DropDecoding() {
    FDecoding.Drop();
}

const QPixmap &TImage::Picture() const {
    DecodePending();
    return FPicture;
}

bool TImage::LoadPicture(const QString &Path) {
    const QSize Size = PictureSize(Path);
    if (!Size.isValid())
        return false;
    TakePending(PictureForRatio(Path, devicePixelRatioF()), Size);
    return true;
}

// The decoded picture and what was made of it go; a decoding under way is dropped.
void TImage::DropPixels() {
    DropDecoding();
    FSource = QPixmap();
    FPicture = QPixmap();
    FTurned = QPixmap();
}

// Path becomes the picture, decoded when first needed; an AutoSize control takes Size when it
// is valid.
void TImage::TakePending(const QString &Path, const QSize &Size) {
    DropPixels();
    FPath = Path;
    FPendingPath = Path;
    if (AutoSize && Size.isValid())
        resize(Size);
    update();
}

void TImage::DecodePending() const {
    if (FPendingPath.isEmpty())
        return;
    // Decoded here when the worker has not come to it yet.
    FSource =
        ScreenPixmap(FPendingPath, FDecoding.Valid() ? FDecoding.Get() : ReadPicture(FPendingPath));
    FPendingPath.clear();
    PreparePicture();
}

void TImage::DecodeInBackground() {
    if (FPendingPath.isEmpty() || FDecoding.Valid())
        return;
    // A picture shown from its stored bytes needs no worker.
    if (const QImage InPlace = StoredPicture(FPendingPath); !InPlace.isNull()) {
        FSource = ScreenPixmap(FPendingPath, InPlace);
        FPendingPath.clear();
        PreparePicture();
        return;
    }
    FDecoding = TSharedWork<QImage>([Path = FPendingPath] { return ReadPicture(Path); });
}

void TImage::LoadPictureToShow(const QString &Path) {
    TakePending(PictureForRatio(Path, devicePixelRatioF()), AutoSize ? PictureSize(Path) : QSize());
    DecodeInBackground();
}

void TImage::SetVisible(bool Value) {
    if (Value)
        DecodeInBackground();
    if (HidesInPlace) {
        if (FHiddenInPlace != !Value) {
            FHiddenInPlace = !Value;
            setAttribute(Qt::WA_TransparentForMouseEvents, FHiddenInPlace);
            update();
        }
        Value = true;
    }
    setVisible(Value);
    if (!Value && ReleaseWhenHidden)
        ReleaseLater();
}

// Once the events at hand are handled: a picture hidden and shown again in one step keeps its
// pixels.
void TImage::ReleaseLater() {
    if (FReleaseQueued || FPath.isEmpty() || (FSource.isNull() && !FDecoding.Valid()))
        return;
    FReleaseQueued = true;
    QTimer::singleShot(0, this, [this] {
        FReleaseQueued = false;
        if (!(isHidden() || FWindowHidden) || FPath.isEmpty())
            return;
        DropPixels();
        FPendingPath = FPath;
        ReleaseUnusedMemorySoon();
    });
}

void TImage::hideEvent(QHideEvent *Event) {
    QWidget::hideEvent(Event);
    if (!Event->spontaneous() && window()->isHidden()) {
        FWindowHidden = true;
        ReleaseLater();
    }
}

void TImage::showEvent(QShowEvent *Event) {
    QWidget::showEvent(Event);
    if (FWindowHidden && window()->isVisible()) {
        FWindowHidden = false;
        DecodeInBackground();
    }
}

void TImage::SetPicture(const QPixmap &Picture) {
    DropDecoding();
    FPendingPath.clear();
    FPath.clear();
    FSource = Picture;
    PreparePicture();
    if (AutoSize && !FPicture.isNull())
        resize(FPicture.size());
    update();
}

void TImage::SetTransparent(bool Value) {
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    PreparePicture();
    update();
}

void TImage::SetTurn(double Degrees) {
    if (Degrees == FTurn)
        return;
    FTurn = Degrees;
    FTurned = QPixmap();
    update();
}

void TImage::PreparePicture() const {
    FTurned = QPixmap();
    FPicture = FSource;
    if (!FTransparent || FSource.isNull() || FSource.hasAlphaChannel())
        return;
    // The colour of the bottom-left pixel is the see-through colour.
    const QImage Img = FSource.toImage();
    const QRgb Key = Img.pixel(0, Img.height() - 1);
    FPicture.setMask(QBitmap::fromImage(Img.createMaskFromColor(Key, Qt::MaskInColor)));
}

bool TImage::Visible() const {
    if (FHiddenInPlace)
        return false;
    const QWidget *P = parentWidget();
    return P ? isVisibleTo(P) : isVisible();
}

QPixmap TurnedPixmap(const QPixmap &Picture, double Degrees) {
    if (Degrees == 0 || Picture.isNull())
        return Picture;
    const QImage Source = Picture.toImage();
    if (std::abs(std::fmod(Degrees, 360.0)) == 180.0)
        return QPixmap::fromImage(Source.mirrored(true, true));
    QImage Out(Source.size(), QImage::Format_ARGB32_Premultiplied);
    Out.setDevicePixelRatio(Source.devicePixelRatio());
    Out.fill(Qt::transparent);
    QPainter P(&Out);
    P.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF Centre = QRectF(QPointF(0, 0), Source.deviceIndependentSize()).center();
    P.translate(Centre);
    P.rotate(-Degrees); // Qt turns clockwise on the screen
    P.translate(-Centre);
    P.drawImage(QPointF(0, 0), Source);
    P.end();
    return QPixmap::fromImage(Out);
}

void TImage::paintEvent(QPaintEvent *Event) {
    if (FHiddenInPlace)
        return;
    DecodePending();
    if (FPicture.isNull())
        return;
    if (FTurn != 0 && FTurned.isNull())
        FTurned = TurnedPixmap(FPicture, FTurn);
    const QPixmap &Shown = FTurn != 0 ? FTurned : FPicture;
    QPainter Painter(this);
    const bool Scaled = Stretch && (Shown.deviceIndependentSize() != QSizeF(size()) ||
                                    devicePixelRatioF() != Shown.devicePixelRatio());
    if (Scaled) {
        Painter.setRenderHint(QPainter::SmoothPixmapTransform);
        Painter.drawPixmap(rect(), Shown);
        return;
    }
    // A picture at its own size is copied rectangle by rectangle of the region to paint, which
    // the controls above it cut up: through a region of several rectangles at once Qt would take
    // its general path, which starts threads for a large picture.
    for (const QRect &R : Event->region()) {
        Painter.setClipRect(R);
        Painter.drawPixmap(0, 0, Shown);
    }
}

void TImage::mousePressEvent(QMouseEvent *Event) {
    if (Event->button() == Qt::LeftButton)
        FPressed = true;
    QWidget::mousePressEvent(Event);
}

void TImage::mouseReleaseEvent(QMouseEvent *Event) {
    const bool Clicked = FPressed && Event->button() == Qt::LeftButton &&
                         rect().contains(Event->position().toPoint());
    if (Event->button() == Qt::LeftButton)
        FPressed = false;
    if (Clicked && OnClick)
        Guarded([this] { OnClick(this); });
    QWidget::mouseReleaseEvent(Event);
}

void TImage::mouseMoveEvent(QMouseEvent *Event) {
    if (OnMouseMove) {
        const QPoint P = Event->position().toPoint();
        const TShiftState Shift = ShiftStateOf(Event);
        Guarded([&] { OnMouseMove(this, Shift, P.x(), P.y()); });
    }
    QWidget::mouseMoveEvent(Event);
}

// --- TPanel ---

TPanel::TPanel(QWidget *Parent) : QWidget(Parent) {}

void TPanel::SetColor(const QColor &Color) {
    QPalette P = palette();
    P.setColor(QPalette::Window, Color);
    setPalette(P);
    setAutoFillBackground(true);
}

void TPanel::paintEvent(QPaintEvent *) {
    if (!hasFocus())
        return;
    QPainter Painter(this);
    QPen Pen(QColor(Qt::white), 1, Qt::DotLine);
    Painter.setPen(Pen);
    Painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

// --- TTimer ---

TTimer::TTimer(QObject *Owner) : QObject(Owner), FTimer(new QTimer(this)) {
    FTimer->setTimerType(Qt::PreciseTimer);
    connect(FTimer, &QTimer::timeout, this, [this] { Guarded([this] { Fire(); }); });
    Update();
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Update();
}

void TTimer::SetInterval(int Value) {
    if (Value == FInterval)
        return;
    FInterval = Value;
    Update();
}

bool TTimer::Running() const {
    return FTimer->isActive();
}

int TTimer::RemainingTime() const {
    return FTimer->remainingTime();
}

void TTimer::Update() {
    FTimer->stop();
    if (FEnabled && FInterval > 0)
        FTimer->start(FInterval);
}

void TTimer::Fire() {
    if (OnTimer)
        OnTimer(this);
}

// --- TMemo ---

TMemo::TMemo(QWidget *Parent) : QWidget(Parent) {}

QString TMemo::Line(int Index) const {
    return Index >= 0 && Index < FLines.size() ? FLines.at(Index) : QString();
}

void TMemo::SetLine(int Index, const QString &Text) {
    if (Index < 0)
        return;
    while (FLines.size() <= Index)
        FLines.append(QString());
    FLines[Index] = Text;
}
