/*
 * Lays out and draws a small tag language. It handles text with b, i, u, s, sub, sup, shad, font,
 * p, ind, a, img, ul, li, br and hr tags, four entities, and z blocks whose contents are skipped.
 * Layouter::run walks the string once and turns words and pictures into Items with their font
 * metrics. It wraps the Items into Lines and finishes each Line with its height, ink width and
 * alignment offset. Render stacks the Lines down the rectangle, drawing them through DrawLine in
 * Draw mode. It always returns the text of each line, fragment rectangles and merged link
 * rectangles. MarkupColor turns colour attributes into QColor values.
 */
#include "markup/markup_layout.h"

#include "platform/paths.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

// The resources of a static library register only when asked to.
static void InitMarkupResources()
{
    // The function-local static runs Q_INIT_RESOURCE only on the first call.
    static const bool done = [] {
        Q_INIT_RESOURCE(images);
        return true;
    }();
    (void)done;
}

namespace qel {
namespace {

// An indent or a picture's size beyond this is no length on any page, whatever
// the mark-up says; held to it, positions and heights stay far from overflow.
constexpr int kLargestLength = 1 << 16;

// A length of the mark-up in [0, kLargestLength]; 0 when it is no number.
int LengthAttr(const QString& value, bool* ok = nullptr)
{
    // Negative numbers become 0 and large ones become kLargestLength. For example, "-5" gives 0,
    // "99999999" gives 65536, and "abc" gives 0 with ok set to false.
    return static_cast<int>(std::clamp<qlonglong>(value.toLongLong(ok), 0, kLargestLength));
}

struct Tag {
    QString name;  // lower case, "/b" for a closing tag
    QHash<QString, QString> attrs;  // names lower case
};

// Splits "<name a="1" b=2>" (without the angle brackets) into name and attributes.
Tag ParseTag(QStringView body)
{
    // The name runs up to the first blank or '='. Each attribute is a key with an optional '=' and
    // a value. The value is either quoted with ' or " up to the matching quote or the end, or bare
    // up to a blank. A key without '=' is stored with an empty value. For example, img src='a
    // b.png' width=20 gives src "a b.png" and width "20".
    Tag tag;
    qsizetype i = 0;
    const qsizetype n = body.size();
    while (i < n && body[i].isSpace())
        ++i;
    const qsizetype nameStart = i;
    while (i < n && !body[i].isSpace() && body[i] != u'=')
        ++i;
    tag.name = body.mid(nameStart, i - nameStart).toString().toLower();
    while (i < n) {
        while (i < n && body[i].isSpace())
            ++i;
        const qsizetype keyStart = i;
        while (i < n && !body[i].isSpace() && body[i] != u'=')
            ++i;
        const QString key = body.mid(keyStart, i - keyStart).toString().toLower();
        while (i < n && body[i].isSpace())
            ++i;
        QString value;
        if (i < n && body[i] == u'=') {
            ++i;
            while (i < n && body[i].isSpace())
                ++i;
            if (i < n && (body[i] == u'"' || body[i] == u'\'')) {
                const QChar quote = body[i++];
                const qsizetype valueStart = i;
                while (i < n && body[i] != quote)
                    ++i;
                value = body.mid(valueStart, i - valueStart).toString();
                if (i < n)
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !body[i].isSpace())
                    ++i;
                value = body.mid(valueStart, i - valueStart).toString();
            }
        }
        // A value with no key before it, such as "=x", is dropped.
        if (!key.isEmpty())
            tag.attrs.insert(key, value);
        else if (i < n)
            ++i;
    }
    return tag;
}

// The entity at text[i] ('&'), or a null char when it is none of ours.
QChar Entity(const QString& text, qsizetype i, qsizetype& length)
{
    // Matching ignores case, so &LT; also gives '<'. Any other '&' stays as text, with a length of
    // 1.
    static const struct { const char16_t* name; char16_t ch; } entities[] = {
        {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&amp;", u'&'}, {u"&quot;", u'"'},
    };
    for (const auto& e : entities) {
        const QStringView name(e.name);
        if (QStringView(text).mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
            length = name.size();
            return QChar(e.ch);
        }
    }
    length = 1;
    return QChar();
}

// One placed unit of a line: a word with its single trailing blank, a lone blank, a list bullet or
// a picture. x is measured from the start of the line. ascent and descent already include any sub
// or sup shift.
struct Item {
    QString text;  // empty: picture or indent gap
    QImage image;
    QFont font;
    QColor color;
    QColor background;  // invalid: transparent
    QString href;
    bool shadow = false;
    bool blank = false;  // only blanks: not part of the line's ink width
    int x = 0;
    int width = 0;
    int ascent = 0;
    int descent = 0;
    int shift = 0;  // baseline offset, downwards
};

// inkWidth is the right edge of the last non-blank item and is used for alignment and for the
// measured width. offset is added to every item's x when the line is drawn.
struct Line {
    QList<Item> items;
    int align = 0;  // 0 left, 1 centre, 2 right
    QColor background;
    bool rule = false;
    int height = 0;
    int ascent = 0;
    int inkWidth = 0;
    int offset = 0;
};

// The running character style. Tags change it in place, and a closing tag clears its flag no
// matter how many opening tags came before.
struct Style {
    QFont font;
    QColor color;
    QColor background;
    QString href;
    bool sub = false;
    bool sup = false;
    bool shadow = false;
};

// The state of one layout pass. style_ and align_ follow the tags seen so far, x_ is the pen
// position on current_, lineStart_ is where each new line begins (the list indent), and hidden_
// counts open z tags. run moves lines_ out, so one Layouter serves one run.
class Layouter {
public:
    Layouter(QPaintDevice* device, const QFont& font, const QColor& color, int width, const MarkupStyle& options)
        : device_(device), baseFont_(font), baseColor_(color), width_(width), options_(options)
    {
        style_.font = font;
        style_.color = color;
        // Without a device, 96 dpi is used, the same base as picture sizes, so pictures are then
        // not scaled.
        dpiX_ = device ? device->logicalDpiX() : 96;
        dpiY_ = device ? device->logicalDpiY() : 96;
    }

    QList<Line> run(const QString& text);

private:
    // The metrics use the device's resolution, so widths match what is actually drawn on it.
    QFontMetrics metrics(const QFont& f) const { return QFontMetrics(f, device_); }
    QFont itemFont() const;
    void addWord(const QString& word);
    void addItem(Item item);
    void endLine();
    void endLineIfNotEmpty();
    void handleTag(const Tag& tag);
    void addImage(const Tag& tag);
    // One list level indents by one and a half line heights of the base font.
    int listStep() const { return metrics(baseFont_).height() * 3 / 2; }

    QPaintDevice* device_;
    QFont baseFont_;
    QColor baseColor_;
    int width_;
    MarkupStyle options_;
    int dpiX_;
    int dpiY_;

    Style style_;
    int align_ = 0;
    QColor paragraphBackground_;
    int listLevel_ = 0;
    int lineStart_ = 0;
    int x_ = 0;
    int hidden_ = 0;
    Line current_;
    QList<Line> lines_;
};

QFont Layouter::itemFont() const
{
    QFont f = style_.font;
    if (style_.sub || style_.sup) {
        // Sub- and superscripts use two thirds of the size. A font set in pixels has no point
        // size, so that branch scales the pixel size and keeps at least 1.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * 2 / 3);
        else
            f.setPixelSize(std::max(1, f.pixelSize() * 2 / 3));
    }
    return f;
}

void Layouter::addWord(const QString& word)
{
    if (word.isEmpty())
        return;
    Item item;
    item.text = word;
    item.font = itemFont();
    item.color = style_.href.isEmpty() ? style_.color : options_.linkColor;
    if (!style_.href.isEmpty() && options_.underlineLinks)
        item.font.setUnderline(true);
    item.background = style_.background;
    item.href = style_.href;
    item.shadow = style_.shadow;
    // A unit made only of blanks is marked so trailing blanks do not shift right or centre
    // alignment.
    item.blank = word.trimmed().isEmpty();
    const QFontMetrics fm = metrics(item.font);
    item.width = fm.horizontalAdvance(word);
    item.ascent = fm.ascent();
    item.descent = fm.descent();
    if (style_.sub || style_.sup) {
        const QFontMetrics normal = metrics(style_.font);
        // A superscript rises by two fifths of the normal ascent, and a subscript drops by the
        // normal descent. The item's ascent and descent grow by the shift so the line makes room.
        // For example, a normal ascent of 15 gives a shift of -6 and raises the item's ascent by
        // 6.
        item.shift = style_.sup ? -(normal.ascent() * 2 / 5) : normal.descent();
        item.ascent -= item.shift;
        item.descent += item.shift;
    }
    addItem(std::move(item));
}

void Layouter::addItem(Item item)
{
    // A unit that does not fit moves whole to the next line, unless the line
    // holds nothing yet (an overlong word then overflows rather than looping).
    if (x_ + item.width > width_ && !current_.items.isEmpty())
        endLine();
    item.x = x_;
    x_ += item.width;
    current_.items.append(std::move(item));
}

void Layouter::endLine()
{
    Line& line = current_;
    line.align = align_;
    int ascent = 0;
    int descent = 0;
    int ink = 0;
    int end = 0;
    for (const Item& item : line.items) {
        ascent = std::max(ascent, item.ascent);
        descent = std::max(descent, item.descent);
        end = std::max(end, item.x + item.width);
        if (!item.blank)
            ink = std::max(ink, item.x + item.width);
    }
    // An empty line, as from br or a newline, still gets the height of the current font.
    if (line.items.isEmpty()) {
        const QFontMetrics fm = metrics(itemFont());
        ascent = fm.ascent();
        descent = fm.descent();
    }
    line.ascent = ascent;
    line.height = ascent + descent;
    // A line of blanks only has no ink, so its full end is used instead.
    line.inkWidth = ink > 0 ? ink : end;
    // With a width of 200 and an ink width of 150, right alignment gives an offset of 50 and
    // centre gives 25. Left keeps 0.
    if (line.align == 2)
        line.offset = width_ - line.inkWidth;
    else if (line.align == 1)
        line.offset = (width_ - line.inkWidth) / 2;
    lines_.append(std::move(current_));
    current_ = Line();
    // A paragraph colour covers every line it was in force on, even when it
    // ends within the line.
    current_.background = paragraphBackground_;
    // The next line starts at lineStart_, the list indent, rather than at 0.
    x_ = lineStart_;
}

void Layouter::endLineIfNotEmpty()
{
    if (!current_.items.isEmpty())
        endLine();
}

void Layouter::addImage(const Tag& tag)
{
    const QString src = tag.attrs.value(QStringLiteral("src"));
    QImage image;
    if (src.startsWith(QStringLiteral("res://"), Qt::CaseInsensitive)) {
        LoadPrintResources();
        const QString name = src.mid(6);
        for (const QString& suffix : {QString(), QStringLiteral(".png"), QStringLiteral(".bmp")}) {
            if (image.load(QStringLiteral(":/markup/") + name + suffix))
                break;
        }
    } else if (src.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive)) {
        image.load(MapWindowsPath(src.mid(7)));
    }
    // A picture that cannot be loaded adds nothing, not even a gap.
    if (image.isNull())
        return;
    // Sizes are screen pixels, as on the screen the pictures were made for.
    const int attrW = LengthAttr(tag.attrs.value(QStringLiteral("width")));
    const int attrH = LengthAttr(tag.attrs.value(QStringLiteral("height")));
    long long w = attrW > 0 ? attrW : image.width();
    long long h = attrH > 0 ? attrH : image.height();
    // When only one dimension is given, the aspect ratio is kept. For example, width 40 on a 20×10
    // picture gives height 20.
    if (attrW > 0 && attrH <= 0)
        h = h * attrW / std::max(1, image.width());
    else if (attrH > 0 && attrW <= 0)
        w = w * attrH / std::max(1, image.height());
    w = std::min<long long>(w, kLargestLength);
    h = std::min<long long>(h, kLargestLength);
    Item item;
    item.image = image;
    item.href = style_.href;
    // Sizes are scaled from 96 dpi to the device, so a width of 40 becomes 80 at 192 dpi.
    item.width = static_cast<int>(std::lround(static_cast<double>(w) * dpiX_ / 96.0));
    const int height = static_cast<int>(std::lround(static_cast<double>(h) * dpiY_ / 96.0));
    const QFontMetrics fm = metrics(style_.font);
    const QString align = tag.attrs.value(QStringLiteral("align")).toLower();
    // "middle" centres the picture on the text's midpoint, "top" lines its top up with the text
    // ascent, and anything else stands it on the baseline. For example, with height 30, ascent 12
    // and descent 4, middle gives an ascent of 19 and a descent of 11.
    if (align == u"middle" || align == u"center")
        item.ascent = (height + fm.ascent() - fm.descent()) / 2;
    else if (align == u"top")
        item.ascent = fm.ascent();
    else
        item.ascent = height;
    item.descent = height - item.ascent;
    addItem(std::move(item));
}

void Layouter::handleTag(const Tag& tag)
{
    const QString& n = tag.name;
    auto setFlag = [this](void (QFont::*setter)(bool), bool on) {
        (style_.font.*setter)(on);
    };
    if (n == u"b" || n == u"/b")
        setFlag(&QFont::setBold, n == u"b");
    else if (n == u"i" || n == u"/i")
        setFlag(&QFont::setItalic, n == u"i");
    else if (n == u"u" || n == u"/u")
        setFlag(&QFont::setUnderline, n == u"u");
    else if (n == u"s" || n == u"/s")
        setFlag(&QFont::setStrikeOut, n == u"s");
    else if (n == u"sub" || n == u"/sub")
        style_.sub = n == u"sub";
    else if (n == u"sup" || n == u"/sup")
        style_.sup = n == u"sup";
    else if (n == u"shad" || n == u"/shad")
        style_.shadow = n == u"shad";
    else if (n == u"br")
        endLine();
    else if (n == u"hr") {
        // The rule belongs to the line it ends and is drawn along that line's bottom.
        current_.rule = true;
        endLine();
    } else if (n == u"font") {
        if (tag.attrs.contains(QStringLiteral("face")))
            style_.font.setFamily(tag.attrs.value(QStringLiteral("face")));
        // The size is in points. A missing or non-positive size leaves the size as it was.
        const int size = tag.attrs.value(QStringLiteral("size")).toInt();
        if (size > 0)
            style_.font.setPointSize(size);
        if (tag.attrs.contains(QStringLiteral("color")))
            style_.color = MarkupColor(tag.attrs.value(QStringLiteral("color")));
        if (tag.attrs.contains(QStringLiteral("bgcolor")))
            style_.background = MarkupColor(tag.attrs.value(QStringLiteral("bgcolor")));
    } else if (n == u"/font") {
        // /font restores the base family, size, colour and background, but leaves bold, italic and
        // the other flags as they are.
        style_.font.setFamily(baseFont_.family());
        if (baseFont_.pointSizeF() > 0)
            style_.font.setPointSizeF(baseFont_.pointSizeF());
        else
            style_.font.setPixelSize(baseFont_.pixelSize());
        style_.color = baseColor_;
        style_.background = QColor();
    } else if (n == u"p") {
        const QString align = tag.attrs.value(QStringLiteral("align")).toLower();
        // Matching uses contains, so the first of right, left or center found in that order wins.
        // An unknown value keeps the alignment as it was.
        if (align.contains(u"right"))
            align_ = 2;
        else if (align.contains(u"left"))
            align_ = 0;
        else if (align.contains(u"center"))
            align_ = 1;
        if (tag.attrs.contains(QStringLiteral("bgcolor")))
            current_.background = paragraphBackground_ = MarkupColor(tag.attrs.value(QStringLiteral("bgcolor")));
    } else if (n == u"/p") {
        // /p stops the colour only for lines begun later. The line in progress keeps it, and
        // align_ is left unchanged.
        paragraphBackground_ = QColor();
    } else if (n == u"ind") {
        bool ok = false;
        const int x = LengthAttr(tag.attrs.value(QStringLiteral("x")), &ok);
        // ind only ever moves the pen right. An x left of the pen, or one that is not a number, is
        // ignored.
        if (ok && x_ < x)
            x_ = x;
    } else if (n == u"a") {
        style_.href = tag.attrs.value(QStringLiteral("href"));
    } else if (n == u"/a") {
        style_.href.clear();
    } else if (n == u"img") {
        addImage(tag);
    } else if (n == u"ul") {
        // A list starts on a fresh line, and each nesting level indents by one listStep.
        endLineIfNotEmpty();
        ++listLevel_;
        lineStart_ = x_ = listLevel_ * listStep();
    } else if (n == u"/ul") {
        endLineIfNotEmpty();
        listLevel_ = std::max(0, listLevel_ - 1);
        lineStart_ = x_ = listLevel_ * listStep();
    } else if (n == u"li") {
        endLineIfNotEmpty();
        // li outside any ul counts as level 1. The bullet sits a third of a step in from the
        // previous level's indent, and the text starts at this level's indent, or after the bullet
        // if that is further right. For example, with a step of 24 at level 1, the bullet is at 8
        // and the text starts at 24.
        const int level = std::max(1, listLevel_);
        const int step = listStep();
        lineStart_ = level * step;
        x_ = (level - 1) * step + step / 3;
        // The bullet is kept out of any open link so it is not part of the link.
        const QString savedHref = style_.href;
        style_.href.clear();
        addWord(QString(QChar(0x2022)));
        style_.href = savedHref;
        x_ = std::max(x_, lineStart_);
    }
}

QList<Line> Layouter::run(const QString& text)
{
    QString word;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'<') {
            // A '<' with no later '>' is kept as plain text.
            const qsizetype close = text.indexOf(u'>', i + 1);
            if (close > i) {
                const Tag tag = ParseTag(QStringView(text).mid(i + 1, close - i - 1));
                i = close;
                // z tags nest by count. Everything inside them, tags included, is skipped until
                // the count returns to 0.
                if (tag.name == u"z") {
                    ++hidden_;
                    continue;
                }
                if (tag.name == u"/z") {
                    hidden_ = std::max(0, hidden_ - 1);
                    continue;
                }
                if (hidden_ > 0)
                    continue;
                addWord(word);  // a tag ends a word
                word.clear();
                handleTag(tag);
                continue;
            }
        }
        if (hidden_ > 0)
            continue;
        QChar ch = c;
        if (c == u'&') {
            qsizetype length = 1;
            const QChar e = Entity(text, i, length);
            if (!e.isNull()) {
                ch = e;
                // The loop's own increment then steps past the rest of the entity.
                i += length - 1;
            }
        } else if (c == u'\n') {
            addWord(word);
            word.clear();
            endLine();
            continue;
        } else if (c == u'\r') {
            // '\r' is dropped so that CRLF gives a single line break.
            continue;
        } else if (c.unicode() < 32) {
            // Other control characters, such as tabs, count as blanks.
            ch = u' ';
        }
        word += ch;
        if (ch == u' ') {
            // The word together with its one blank is the unit of wrapping;
            // further blanks are units of their own, so none is lost.
            addWord(word);
            word.clear();
        }
    }
    addWord(word);
    // The last line is kept if it holds items, or if no line exists yet, so empty mark-up still
    // yields one line of the font's height.
    if (!current_.items.isEmpty() || lines_.isEmpty() || current_.rule)
        endLine();
    return std::move(lines_);
}

void DrawLine(QPainter& p, const Line& line, const QRect& rect, int top, int dpiX)
{
    const int left = rect.left() + line.offset;
    // A line's background spans the whole width of the rectangle, not only its text.
    if (line.background.isValid())
        p.fillRect(QRect(rect.left(), top, rect.width(), line.height), line.background);
    const int baseline = top + line.ascent;
    // The shadow shifts by one pixel per 96 dpi, so 300 dpi gives 3.
    const int shadowOffset = std::max(1, dpiX / 96);
    for (const Item& item : line.items) {
        const int x = left + item.x;
        if (!item.image.isNull()) {
            // The picture fills the box from its ascent above the baseline to its descent below
            // it.
            p.drawImage(QRect(x, baseline - item.ascent, item.width, item.ascent + item.descent), item.image);
            continue;
        }
        if (item.text.isEmpty())
            continue;
        p.setFont(item.font);
        if (item.background.isValid())
            p.fillRect(QRect(x, top, item.width, line.height), item.background);
        if (item.shadow) {
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawText(QPoint(x + shadowOffset, baseline + item.shift + shadowOffset), item.text);
        }
        p.setPen(item.color);
        p.drawText(QPoint(x, baseline + item.shift), item.text);
    }
    if (line.rule) {
        const int thickness = std::max(1, dpiX / 96);
        p.fillRect(QRect(rect.left(), top + line.height - thickness, rect.width(), thickness), Qt::black);
    }
}

MarkupResult Render(QPainter* painter, QPaintDevice* device, const QString& markup, const QRect& rect,
                    MarkupMode mode, const QFont& font, const QColor& color, const MarkupStyle& style)
{
    Layouter layouter(device, font, color, rect.width(), style);
    const QList<Line> lines = layouter.run(markup);
    MarkupResult result;
    const int bottom = rect.y() + rect.height();
    int y = rect.top();
    const int dpiX = device ? device->logicalDpiX() : 96;
    // DrawLine changes the painter's font and pen, so the caller's state is saved here and
    // restored after the loop.
    if (painter && mode == MarkupMode::Draw)
        painter->save();
    for (const Line& line : lines) {
        if (painter && mode == MarkupMode::Draw)
            DrawLine(*painter, line, rect, y, dpiX);
        MarkupLine out;
        out.rect = QRect(rect.left(), y, rect.width(), line.height);
        for (const Item& item : line.items) {
            // Each fragment rectangle spans the full height of its line, with the alignment offset
            // applied.
            const QRect r(rect.left() + line.offset + item.x, y, item.width, line.height);
            out.text += item.text;
            out.fragments.append({item.text, r});
            if (!item.href.isEmpty()) {
                // Neighbouring items of the same link on the same line merge into one rectangle,
                // so a link of several words is one hit area. Where a link wraps onto the next
                // line, a new rectangle starts.
                if (!result.links.isEmpty() && result.links.last().href == item.href
                    && result.links.last().rect.top() == y)
                    result.links.last().rect |= r;
                else
                    result.links.append({item.href, r});
            }
        }
        result.lines.append(std::move(out));
        // The width is the widest ink width of any line, so trailing blanks do not widen the
        // result.
        result.width = std::max(result.width, line.inkWidth);
        result.height += line.height;
        y += line.height;
        // Bottom limit: stop when a further line as high as this one would
        // reach below the rectangle.
        if (mode == MarkupMode::Draw && y + line.height > bottom)
            break;
    }
    if (painter && mode == MarkupMode::Draw)
        painter->restore();
    return result;
}

}  // namespace

QString MarkupResult::linkAt(const QPoint& p) const
{
    // When rectangles overlap, the first link that contains the point wins.
    for (const MarkupLink& link : links) {
        if (link.rect.contains(p))
            return link.href;
    }
    return {};
}

MarkupResult RenderMarkup(QPainter& painter, const QString& markup, const QRect& rect, MarkupMode mode,
                          const MarkupStyle& style)
{
    // The painter's current font and pen colour serve as the base style.
    return Render(&painter, painter.device(), markup, rect, mode, painter.font(), painter.pen().color(), style);
}

MarkupResult MeasureMarkup(const QString& markup, const QRect& rect, const QFont& font, QPaintDevice* device,
                           const MarkupStyle& style)
{
    // The colour has no effect on sizes, so measuring passes black.
    return Render(nullptr, device, markup, rect, MarkupMode::Measure, font, Qt::black, style);
}

QColor MarkupColor(const QString& value)
{
    const QString v = value.trimmed();
    // Only '#' followed by exactly six hex digits is read, as 0xRRGGBB. Any other value starting
    // with '#' gives black.
    if (v.startsWith(u'#')) {
        bool ok = false;
        const uint rgb = v.mid(1).toUInt(&ok, 16);
        return ok && v.size() == 7 ? QColor::fromRgb(static_cast<QRgb>(rgb)) : QColor(Qt::black);
    }
    const QPalette pal = QGuiApplication::palette();
    static const QHash<QString, QRgb> fixed = {
        {QStringLiteral("clblack"), 0x000000},     {QStringLiteral("clmaroon"), 0x800000},
        {QStringLiteral("clgreen"), 0x008000},     {QStringLiteral("clolive"), 0x808000},
        {QStringLiteral("clnavy"), 0x000080},      {QStringLiteral("clpurple"), 0x800080},
        {QStringLiteral("clteal"), 0x008080},      {QStringLiteral("clgray"), 0x808080},
        {QStringLiteral("clsilver"), 0xC0C0C0},    {QStringLiteral("clred"), 0xFF0000},
        {QStringLiteral("cllime"), 0x00FF00},      {QStringLiteral("clyellow"), 0xFFFF00},
        {QStringLiteral("clblue"), 0x0000FF},      {QStringLiteral("clfuchsia"), 0xFF00FF},
        {QStringLiteral("claqua"), 0x00FFFF},      {QStringLiteral("clwhite"), 0xFFFFFF},
        // System colours without a counterpart in the desktop palette keep the
        // classic Windows values.
        {QStringLiteral("clbackground"), 0x3A6EA5}, {QStringLiteral("clactivecaption"), 0x0A246A},
        {QStringLiteral("clinactivecaption"), 0x808080}, {QStringLiteral("clcaptiontext"), 0xFFFFFF},
        {QStringLiteral("clinactivecaptiontext"), 0xD4D0C8}, {QStringLiteral("clactiveborder"), 0xD4D0C8},
        {QStringLiteral("clinactiveborder"), 0xD4D0C8}, {QStringLiteral("clappworkspace"), 0x808080},
        {QStringLiteral("clwindowframe"), 0x000000}, {QStringLiteral("cl3ddkshadow"), 0x404040},
        {QStringLiteral("clinfotext"), 0x000000},  {QStringLiteral("clinfobk"), 0xFFFFE1},
    };
    // Names ignore case. The fixed table is searched first, then the palette roles, and any
    // unknown name gives black.
    const QString key = v.toLower();
    if (const auto it = fixed.constFind(key); it != fixed.constEnd())
        return QColor::fromRgb(*it);
    static const QHash<QString, std::pair<QPalette::ColorGroup, QPalette::ColorRole>> roles = {
        {QStringLiteral("clmenu"), {QPalette::Active, QPalette::Window}},
        {QStringLiteral("clwindow"), {QPalette::Active, QPalette::Base}},
        {QStringLiteral("clmenutext"), {QPalette::Active, QPalette::WindowText}},
        {QStringLiteral("clwindowtext"), {QPalette::Active, QPalette::Text}},
        {QStringLiteral("clhighlight"), {QPalette::Active, QPalette::Highlight}},
        {QStringLiteral("clhighlighttext"), {QPalette::Active, QPalette::HighlightedText}},
        {QStringLiteral("clbtnface"), {QPalette::Active, QPalette::Button}},
        {QStringLiteral("clbtnshadow"), {QPalette::Active, QPalette::Dark}},
        {QStringLiteral("clgraytext"), {QPalette::Disabled, QPalette::Text}},
        {QStringLiteral("clbtntext"), {QPalette::Active, QPalette::ButtonText}},
        {QStringLiteral("clbtnhighlight"), {QPalette::Active, QPalette::Light}},
        {QStringLiteral("cl3dlight"), {QPalette::Active, QPalette::Midlight}},
    };
    if (const auto it = roles.constFind(key); it != roles.constEnd())
        return pal.color(it->first, it->second);
    return Qt::black;
}

void LoadPrintResources()
{
    InitMarkupResources();
}

QString MarkupPlainText(const QString& markup)
{
    // A 1×1 image serves as the device for the font metrics. The very large rectangle keeps lines
    // from wrapping at normal lengths. The result is the text with tags removed, z blocks skipped
    // and entities decoded, one text line per laid-out line.
    QImage probe(1, 1, QImage::Format_RGB32);
    const MarkupResult r = MeasureMarkup(markup, QRect(0, 0, 1 << 20, 1 << 20), QFont(), &probe);
    QStringList lines;
    for (const MarkupLine& line : r.lines)
        lines.append(line.text);
    return lines.join(u'\n');
}

}  // namespace qel
