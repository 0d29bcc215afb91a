/*
 * Re-colours windows from the style's standard palette for screens with few colours, or when the
 * user asks. ApplySystemColours walks every descendant widget of a window and gives each kind of
 * widget a fixed background and text colour. Each change is made on a copy of the widget's own
 * palette, so roles the rule does not name keep their values. LowColourDisplay tells start-up
 * whether the primary screen calls for this mode.
 */
#include "app/low_colour.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QWidget>

namespace {

// Sets one background role and, when a font colour is given, the window, text and button text
// roles all to that colour.
void Recolour(QWidget* w, QPalette::ColorRole background, const QColor& colour, const QColor* font = nullptr)
{
    QPalette p = w->palette();
    p.setColor(background, colour);
    // A widget paints its Window role only when it fills its own background, so the fill is
    // switched on here.
    if (background == QPalette::Window)
        w->setAutoFillBackground(true);
    if (font) {
        p.setColor(QPalette::WindowText, *font);
        p.setColor(QPalette::Text, *font);
        p.setColor(QPalette::ButtonText, *font);
    }
    w->setPalette(p);
}

// Mark-up lists and combo boxes: window colour, links in the window text,
// selection in the highlight colours.
void RecolourList(QWidget* w, const QPalette& sys, const QColor& text)
{
    // Starts from the widget's current palette; only the base, text, link and highlight roles
    // change.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, sys.color(QPalette::Base));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Link, sys.color(QPalette::Text));
    p.setColor(QPalette::Highlight, sys.color(QPalette::Highlight));
    p.setColor(QPalette::HighlightedText, sys.color(QPalette::HighlightedText));
    w->setPalette(p);
}

// A label with its own background; one drawn on its parent's is left alone.
bool Opaque(const QWidget* w)
{
    // Without this test, Recolour would switch on autoFillBackground and make a transparent label
    // paint a block of its own.
    return w->autoFillBackground();
}

}  // namespace

bool LowColourDisplay()
{
    // False when there is no primary screen. A depth of 15 bits or fewer counts as low colour: 8
    // gives true, 16 gives false.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->depth() <= 15;
}

void ApplySystemColours(QWidget* window)
{
    // Colours come from the style's standard palette, not the application's current one, so
    // palettes set on widgets never feed back in.
    const QPalette sys = QApplication::style()->standardPalette();
    const QColor buttonFace = sys.color(QPalette::Button);
    const QColor buttonShadow = sys.color(QPalette::Dark);
    const QColor windowColour = sys.color(QPalette::Base);
    const QColor windowText = sys.color(QPalette::Text);
    const QColor buttonText = sys.color(QPalette::ButtonText);
    const QColor activeCaption = sys.color(QPalette::Highlight);
    const QColor captionText = sys.color(QPalette::HighlightedText);

    // The window itself gets the button face as its background.
    Recolour(window, QPalette::Window, buttonFace);
    // findChildren searches recursively, so nested widgets are included. Widgets created after
    // this call wait for the next activation.
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        // Each rule that matches applies; the last one wins.
        if (w->inherits("TqelPanel") || (qobject_cast<QFrame*>(w) && !qobject_cast<QLabel*>(w) &&
                                         !qobject_cast<QAbstractScrollArea*>(w)))
            Recolour(w, QPalette::Window, buttonFace);
        // Table views are left out here because the rule at 386 colours them together with their
        // headers.
        if (qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QTableView*>(w))
            Recolour(w, QPalette::Base, windowColour);
        if (qobject_cast<QTabBar*>(w) || w->inherits("TqelTabSetFlat"))
            Recolour(w, QPalette::Window, buttonFace, &buttonText);
        if (w->inherits("TqelClickableLabel") && Opaque(w))
            Recolour(w, QPalette::Window, captionText, &activeCaption);
        // This comes after the clickable-label rule, so a widget matching both ends with these
        // colours.
        if (qobject_cast<QLabel*>(w) && Opaque(w))
            Recolour(w, QPalette::Window, buttonShadow, &windowColour);
        if (w->inherits("TqelHTMListbox") || w->inherits("TqelHTMSimplelistbox"))
            RecolourList(w, sys, activeCaption);
        if (qobject_cast<QComboBox*>(w))
            RecolourList(w, sys, windowText);
        // The table's cells get window colour and window text. Both headers get the button role in
        // the shadow colour with window-coloured text.
        if (auto* grid = qobject_cast<QTableView*>(w)) {
            Recolour(grid, QPalette::Base, windowColour, &windowText);
            for (QHeaderView* h : {grid->horizontalHeader(), grid->verticalHeader()})
                Recolour(h, QPalette::Button, buttonShadow, &windowColour);
        }
        if (w->inherits("qel::MarkupLabel") && Opaque(w))
            Recolour(w, QPalette::Window, windowColour, &windowText);
        if (w->inherits("TqelColorButton")) {
            // The button paints its face in its own colour: that colour must
            // change too, or the window-coloured caption lands on white.
            Recolour(w, QPalette::Button, buttonShadow, &windowColour);
            // The colour is also written through the property system, because the button paints
            // its face from this property, not from the palette.
            w->setProperty("Color", buttonShadow);
        }
        // Being the last rule, this overrides anything an earlier rule set on a line edit.
        if (qobject_cast<QLineEdit*>(w))
            Recolour(w, QPalette::Base, windowColour, &windowText);
    }
}
