/*
 * Paints the toolbar icons in code instead of loading image files. ToolIcon wraps a key in
 * DrawnIconEngine. The engine draws the picture on a 32-by-32 grid scaled to the requested size
 * and greys it for the disabled mode through the current style. It caches each size and mode in
 * QPixmapCache. Draw picks the picture by key, and a key it does not know gives a transparent
 * pixmap. ThemedToolIcon prefers the desktop theme's icon for the keys that have a theme name and
 * falls back to the drawn one.
 */
#include "gui/platform/ToolIcons.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

namespace pz {

namespace {

const QColor kInk(40, 60, 90);
const QColor kPaper(250, 250, 250);
const QColor kSheet(235, 240, 248);
const QColor kGreen(46, 160, 67);
const QColor kRed(200, 50, 40);
const QColor kBlue(30, 100, 190);
const QColor kFolder(232, 178, 60);

// d is the unit direction and n its perpendicular. The shaft stops 8 units short of the tip, where
// the head's base is 12 wide. From (17,19) to (1,19): d = (-1,0), base = (9,19), head corners
// (9,13) and (9,25).
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
    // A thick shaft and a filled head at `to`.
    const QLineF shaft(from, to);
    const QLineF unit = shaft.unitVector();
    const QPointF d = unit.p2() - unit.p1();
    const QPointF n(-d.y(), d.x());
    const QPointF base = to - d * 8;
    p.setPen(QPen(color, 4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, base);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF({to, base + n * 6, base - n * 6}));
}

void CurvedArrow(QPainter& p, bool back) {
    // Undo bends to the left, Redo to the right.
    QPainterPath path;
    const qreal s = back ? 1 : -1;
    // x mirrors about x = 16. For Undo s = 1 and x(v) = v; for Redo s = -1 and x(v) = 32 - v, so
    // the head at x(3) lands at 29 and points right.
    const auto x = [s](qreal v) { return 16 - s * (16 - v); };
    path.moveTo(x(26), 26);
    path.cubicTo(x(28), 14, x(20), 9, x(10), 11);
    p.setPen(QPen(kBlue, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({QPointF(x(3), 11), QPointF(x(12), 4), QPointF(x(12), 18)}));
}

// left is the body's left edge. The body is 12 wide, so left 19 puts the radio against the right
// edge at 31.
void Radio(QPainter& p, qreal left) {
    // A hand-held radio: antenna, body and display.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(55, 71, 79));
    p.drawRoundedRect(QRectF(left + 6, 2, 3, 10), 1, 1);
    p.setBrush(QColor(38, 50, 56));
    p.drawRoundedRect(QRectF(left, 9, 12, 21), 2.5, 2.5);
    p.setBrush(QColor(139, 195, 74));
    p.drawRect(QRectF(left + 2.5, 12, 7, 5));
}

// Rows at y 4, 12 and 20, each 6 high; a badge drawn afterwards covers their lower right corner.
void Rows(QPainter& p) {
    // Three rows of a table.
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(kSheet);
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(3, 4 + i * 8, 18, 6));
}

// Leaves a white 3-unit pen set, so the caller's next lines draw the plus or the cross on the
// badge.
void Badge(QPainter& p, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(23, 23), 8, 8);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::FlatCap));
}

void Draw(QPainter& p, const std::string& key) {
    // Default outline pen; pictures that need another pen, or none, set their own.
    p.setPen(QPen(kInk, 2.2));
    if (key == "NewFile") {
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({QPointF(6, 2), QPointF(20, 2), QPointF(27, 9), QPointF(27, 30), QPointF(6, 30)}));
        p.setBrush(kSheet);
        p.drawPolygon(QPolygonF({QPointF(20, 2), QPointF(20, 9), QPointF(27, 9)}));
    } else if (key == "OpenFile") {
        p.setBrush(kFolder.darker(115));
        p.drawPolygon(QPolygonF(
            {QPointF(2, 7), QPointF(11, 7), QPointF(14, 10), QPointF(26, 10), QPointF(26, 27), QPointF(2, 27)}));
        p.setBrush(kFolder);
        p.drawPolygon(QPolygonF({QPointF(7, 15), QPointF(31, 15), QPointF(26, 27), QPointF(2, 27)}));
    } else if (key == "SaveFile") {
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(25, 3), QPointF(29, 7), QPointF(29, 29), QPointF(3, 29)}));
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 17, 16, 10));
        p.setBrush(QColor(200, 210, 225));
        p.drawRect(QRectF(9, 5, 13, 8));
        p.setBrush(kInk);
        p.drawRect(QRectF(17, 6, 3, 6));
    } else if (key == "Print") {
        p.setBrush(kPaper);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(150, 160, 170));
        p.drawRoundedRect(QRectF(2, 12, 28, 12), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 20, 16, 10));
        p.drawLine(QPointF(11, 24), QPointF(21, 24));
    } else if (key == "ReadRadio") {
        Radio(p, 19);
        // ReadRadio's green arrow leads away from the radio to the left, and WriteRadio's red one
        // leads into it.
        Arrow(p, QPointF(17, 19), QPointF(1, 19), kGreen);
    } else if (key == "WriteRadio") {
        Radio(p, 19);
        Arrow(p, QPointF(1, 19), QPointF(17, 19), kRed);
    } else if (key == "CommSet") {
        // A serial plug with its pins and cable.
        p.setBrush(QColor(150, 160, 170));
        p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(29, 6), QPointF(25, 18), QPointF(7, 18)}));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(8 + i * 4, 10), 1.3, 1.3);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(10 + i * 4, 14), 1.3, 1.3);
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 18), QPointF(16, 30));
    } else if (key == "Undo" || key == "Redo") {
        CurvedArrow(p, key == "Undo");
    } else if (key == "CHCut") {
        // Scissors: two blades crossing, two finger rings.
        p.drawLine(QPointF(9, 3), QPointF(21, 21));
        p.drawLine(QPointF(23, 3), QPointF(11, 21));
        p.drawEllipse(QPointF(8.5, 25), 4.5, 4.5);
        p.drawEllipse(QPointF(23.5, 25), 4.5, 4.5);
    } else if (key == "CHCopy") {
        // Two sheets, one over the other.
        p.setBrush(kSheet);
        p.drawRoundedRect(QRectF(4, 3, 16, 20), 2, 2);
        p.drawRoundedRect(QRectF(12, 9, 16, 20), 2, 2);
        p.drawLine(QPointF(16, 15), QPointF(24, 15));
        p.drawLine(QPointF(16, 20), QPointF(24, 20));
    } else if (key == "CHPaste") {
        // A clipboard with a sheet on it.
        p.setBrush(QColor(205, 170, 120));
        p.drawRoundedRect(QRectF(5, 5, 22, 25), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(9, 10, 14, 16));
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(11, 2, 10, 6), 1.5, 1.5);
    } else if (key == "CHInsert") {
        Rows(p);
        Badge(p, kGreen);
        p.drawLine(QPointF(23, 18), QPointF(23, 28));
        p.drawLine(QPointF(18, 23), QPointF(28, 23));
    } else if (key == "CHDelete") {
        Rows(p);
        Badge(p, kRed);
        p.drawLine(QPointF(19.5, 19.5), QPointF(26.5, 26.5));
        p.drawLine(QPointF(26.5, 19.5), QPointF(19.5, 26.5));
    } else if (key == "CHMoveUp" || key == "CHMoveDown") {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(16, 16), 14, 14);
        const bool up = key == "CHMoveUp";
        // Up runs from y 25 to 6 and down from 7 to 26, both inside the circle of radius 14.
        Arrow(p, QPointF(16, up ? 25 : 7), QPointF(16, up ? 6 : 26), Qt::white);
    } else if (key == "About") {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(16, 16), 14, 14);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 9), 2.5, 2.5);
        p.drawRoundedRect(QRectF(13.5, 13, 5, 12), 1.5, 1.5);
    } else if (key == "HideTree") {
        p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
    }
}

// Draws the icon at whatever size and mode it is asked for, once each.
class DrawnIconEngine : public QIconEngine {
  public:
    explicit DrawnIconEngine(std::string key) : key_(std::move(key)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The painter device's pixel ratio keeps the pixmap sharp on high-density screens; without
        // a device, 1 is assumed.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = scaledPixmap(rect.size(), mode, state, ratio);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Asked for at ratio 1, the logical size is also the pixel size.
        return scaledPixmap(size, mode, state, 1.0);
    }

    // The state is ignored, so the on and off states share one picture.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const QSize pixels = size * scale;
        // The cache key holds the icon key, the size in device pixels and whether the icon is
        // disabled. Undo at 24x24 on a 2x screen gives "pz-tool-Undo-48x48-0".
        const QString cacheKey = QStringLiteral("pz-tool-%1-%2x%3-%4")
                                     .arg(QString::fromStdString(key_))
                                     .arg(pixels.width())
                                     .arg(pixels.height())
                                     .arg(mode == QIcon::Disabled ? 1 : 0);
        QPixmap pm;
        if (QPixmapCache::find(cacheKey, &pm)) return pm;
        pm = QPixmap(pixels);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            // Drawn in the largest centred square: 48x32 pixels gives side 32, shifted 8 to the
            // right and scaled by 1.
            const qreal side = std::min(pixels.width(), pixels.height());
            p.translate((pixels.width() - side) / 2, (pixels.height() - side) / 2);
            p.scale(side / 32.0, side / 32.0);
            Draw(p, key_);
        }
        if (mode == QIcon::Disabled) {
            QStyleOption opt;
            opt.palette = QApplication::palette();
            // The disabled look is the style's own, made from the normal picture.
            pm = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pm, &opt);
        }
        // The ratio is set after drawing, so Qt shows the device-pixel pixmap at the logical size.
        pm.setDevicePixelRatio(scale);
        QPixmapCache::insert(cacheKey, pm);
        return pm;
    }

    // Any size can be drawn, so the size asked for is the size given.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QString key() const override { return QStringLiteral("pz-drawn"); }
    // The copy draws the same key, and both share pixmaps through QPixmapCache.
    QIconEngine* clone() const override { return new DrawnIconEngine(key_); }

  private:
    std::string key_;
};

const char* ThemeName(const std::string& key) {
    // Keys missing from the table (ReadRadio, WriteRadio, CommSet, CHInsert) get nullptr and
    // always use the drawn icon.
    static const std::pair<const char*, const char*> names[] = {
        {"NewFile", "document-new"}, {"OpenFile", "document-open"}, {"SaveFile", "document-save"},
        {"Print", "document-print"}, {"Undo", "edit-undo"},         {"Redo", "edit-redo"},
        {"CHCut", "edit-cut"},       {"CHCopy", "edit-copy"},       {"CHPaste", "edit-paste"},
        {"CHDelete", "edit-delete"}, {"CHMoveUp", "go-up"},         {"CHMoveDown", "go-down"},
        {"About", "help-about"},     {"HideTree", "window-close"}};
    for (const auto& [k, name] : names)
        if (key == k) return name;
    return nullptr;
}

} // namespace

QIcon ToolIcon(const std::string& key) {
    // QIcon takes ownership of the engine.
    return QIcon(new DrawnIconEngine(key));
}

QIcon ThemedToolIcon(const std::string& key) {
    const char* name = ThemeName(key);
    // fromTheme returns the drawn icon when the theme has no icon of that name.
    return name ? QIcon::fromTheme(QString::fromLatin1(name), ToolIcon(key)) : ToolIcon(key);
}

} // namespace pz
