/*
 * Tests the caption helpers. CaptionMarkup leaves text unchanged when not centred. MeasureCaption
 * gives the same size for centred and plain markup, and more height when a narrow box makes the
 * words wrap. DrawCaption puts its ink near the top or around the middle of the rectangle, which
 * is found by scanning a rendered white image for rows with dark pixels.
 */
#include "widgets/markup_caption.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The rows of the image that hold a dark pixel: where the caption was drawn.
std::pair<int, int> InkedRows(const QImage& image)
{
    // Both stay -1 when no pixel is dark, which the drawing test rejects through its first
    // assertion.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                // One dark pixel is enough to mark the row, so the scan moves on to the next row.
                break;
            }
        }
    }
    return {first, last};
}

TEST(MarkupCaption, CentredCaptionMeasuresLikeThePlainOne)
{
    // Serves only as the paint device whose font metrics MeasureCaption uses; its contents are
    // never read.
    QImage device(10, 10, QImage::Format_RGB32);
    const QFont font;
    EXPECT_EQ(qel::CaptionMarkup(QStringLiteral("a"), false), QStringLiteral("a"));
    const QSize plain = qel::MeasureCaption(QStringLiteral("<b>Dalej</b> krok"), font, &device);
    const QSize centred = qel::MeasureCaption(qel::CaptionMarkup(QStringLiteral("<b>Dalej</b> krok"), true), font, &device);
    EXPECT_GT(plain.width(), 0);
    EXPECT_GT(plain.height(), 0);
    EXPECT_EQ(centred, plain);
    // A narrow box wraps the words onto more lines.
    const QSize narrow = qel::MeasureCaption(QStringLiteral("jeden dwa trzy cztery"), font, &device, QRect(0, 0, 30, 1000));
    EXPECT_GT(narrow.height(), qel::MeasureCaption(QStringLiteral("jeden dwa trzy cztery"), font, &device).height());
}

TEST(MarkupCaption, DrawsFromTheTopOrInTheMiddle)
{
    const auto draw = [](bool centred) {
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::black);
        qel::DrawCaption(p, QStringLiteral("Zażółć"), image.rect(), centred);
        p.end();
        return InkedRows(image);
    };
    const auto top = draw(false);
    const auto middle = draw(true);
    ASSERT_GE(top.first, 0);
    // The image is 120 rows tall: a top-aligned caption starts within the first 20 rows, and a
    // centred one lies between rows 40 and 80.
    EXPECT_LT(top.first, 20);
    EXPECT_GT(middle.first, 40);
    EXPECT_LT(middle.second, 80);
}

}  // namespace
