// Draws the weather pictures: one PNG per forecast description, and one per change "A转B" between
// two of them (A at the upper left, B smaller at the lower right). Usage: almanova_picgen <directory>
//
// Each picture is drawn in a 100 x 100 design space and rendered at 48 x 48 pixels on a transparent
// background; the month view scales it down into its place above a day's number (10 x 10).
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

namespace almanova {
namespace {
constexpr int PictureSize = 48;
constexpr double Design = 100.0;

enum class TCloud { None, Light, Grey, Dark, Storm };
enum class TGround { None, Fog, Haze, Dust, Sand, Sandstorm, SevereSandstorm };

// What a description shows. Fall lists what comes down from the cloud, left to right:
// 'D' a rain drop, 'd' a small one, 'F' a snow flake, 'f' a small one, 'H' a hail stone.
struct TScene {
    bool Sun = false;
    TCloud Cloud = TCloud::None;
    bool Overcast = false; // a second, darker cloud behind
    bool Bolt = false;
    bool Ice = false; // the rain freezes on the ground
    std::string_view Fall = {};
    TGround Ground = TGround::None;
};

struct TKind {
    const char* Name; // UTF-8
    TScene Scene;
};

// Heavier rain and snow bring more drops and darker clouds; "X到Y" shows Y's amount with one
// small drop or flake for X, under X's cloud.
const TKind Kinds[] = {
    {"晴", {.Sun = true}},
    {"多云", {.Sun = true, .Cloud = TCloud::Light}},
    {"阴", {.Cloud = TCloud::Grey, .Overcast = true}},
    {"阵雨", {.Sun = true, .Cloud = TCloud::Grey, .Fall = "DD"}},
    {"雷阵雨", {.Cloud = TCloud::Dark, .Bolt = true, .Fall = "DD"}},
    {"雷阵雨伴有冰雹", {.Cloud = TCloud::Dark, .Bolt = true, .Fall = "HH"}},
    {"雨夹雪", {.Cloud = TCloud::Grey, .Fall = "DFD"}},
    {"小雨", {.Cloud = TCloud::Grey, .Fall = "DD"}},
    {"中雨", {.Cloud = TCloud::Grey, .Fall = "DDD"}},
    {"大雨", {.Cloud = TCloud::Dark, .Fall = "DDDD"}},
    {"暴雨", {.Cloud = TCloud::Dark, .Fall = "DDDDD"}},
    {"大暴雨", {.Cloud = TCloud::Storm, .Fall = "DDDDDD"}},
    {"特大暴雨", {.Cloud = TCloud::Storm, .Fall = "DDDDDDD"}},
    {"阵雪", {.Sun = true, .Cloud = TCloud::Grey, .Fall = "FF"}},
    {"小雪", {.Cloud = TCloud::Grey, .Fall = "F"}},
    {"中雪", {.Cloud = TCloud::Grey, .Fall = "FF"}},
    {"大雪", {.Cloud = TCloud::Grey, .Fall = "FFF"}},
    {"暴雪", {.Cloud = TCloud::Dark, .Fall = "FFFF"}},
    {"雾", {.Ground = TGround::Fog}},
    {"冻雨", {.Cloud = TCloud::Grey, .Ice = true, .Fall = "DD"}},
    {"沙尘暴", {.Ground = TGround::Sandstorm}},
    {"小到中雨", {.Cloud = TCloud::Grey, .Fall = "dDD"}},
    {"中到大雨", {.Cloud = TCloud::Grey, .Fall = "dDDD"}},
    {"大到暴雨", {.Cloud = TCloud::Dark, .Fall = "dDDDD"}},
    {"暴雨到大暴雨", {.Cloud = TCloud::Dark, .Fall = "dDDDDD"}},
    {"大暴雨到特大暴雨", {.Cloud = TCloud::Storm, .Fall = "dDDDDDD"}},
    {"小到中雪", {.Cloud = TCloud::Grey, .Fall = "fF"}},
    {"中到大雪", {.Cloud = TCloud::Grey, .Fall = "fFF"}},
    {"大到暴雪", {.Cloud = TCloud::Grey, .Fall = "fFFF"}},
    {"浮尘", {.Ground = TGround::Dust}},
    {"扬沙", {.Ground = TGround::Sand}},
    {"强沙尘暴", {.Ground = TGround::SevereSandstorm}},
    {"霾", {.Ground = TGround::Haze}},
};

const QColor SunFill(0xFF, 0xC1, 0x07);
const QColor SunEdge(0xF5, 0x7C, 0x00);
const QColor RainColor(0x1E, 0x88, 0xE5);
const QColor SnowColor(0x29, 0x9B, 0xD8);
const QColor BoltFill(0xFF, 0xD6, 0x00);
const QColor BoltEdge(0xE6, 0x8A, 0x00);
const QColor IceColor(0x4D, 0xD0, 0xE1);

struct TCloudColors {
    QColor Fill;
    QColor Edge;
};

TCloudColors CloudColors(TCloud cloud)
{
    switch (cloud) {
    case TCloud::Light:
        return {QColor(0xFF, 0xFF, 0xFF), QColor(0x90, 0xA4, 0xAE)};
    case TCloud::Grey:
        return {QColor(0xDD, 0xE3, 0xE7), QColor(0x78, 0x90, 0x9C)};
    case TCloud::Dark:
        return {QColor(0xA7, 0xB6, 0xBE), QColor(0x54, 0x6E, 0x7A)};
    case TCloud::Storm:
        return {QColor(0x78, 0x8D, 0x98), QColor(0x37, 0x47, 0x4F)};
    case TCloud::None:
        break;
    }
    return {};
}

QPen RoundPen(const QColor& color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A cloud filling the rectangle: a flat rounded base with two bumps, the right one larger.
QPainterPath CloudPath(const QRectF& r)
{
    const double w = r.width();
    const double h = r.height();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(r.left(), r.top() + h * 0.45, w, h * 0.55), h * 0.275, h * 0.275);
    path.addEllipse(QPointF(r.left() + w * 0.30, r.top() + h * 0.56), h * 0.29, h * 0.29);
    path.addEllipse(QPointF(r.left() + w * 0.60, r.top() + h * 0.42), h * 0.40, h * 0.40);
    return path.simplified();
}

void DrawCloud(QPainter& p, const QRectF& r, TCloud cloud)
{
    const TCloudColors colors = CloudColors(cloud);
    p.setPen(RoundPen(colors.Edge, 4));
    p.setBrush(colors.Fill);
    p.drawPath(CloudPath(r));
}

void DrawSun(QPainter& p, const QPointF& centre, double radius)
{
    p.setPen(RoundPen(SunEdge, radius * 0.26));
    for (int i = 0; i < 8; ++i) {
        const double angle = i * std::numbers::pi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        p.drawLine(centre + direction * radius * 1.38, centre + direction * radius * 1.85);
    }
    p.setPen(RoundPen(SunEdge, radius * 0.14));
    p.setBrush(SunFill);
    p.drawEllipse(centre, radius, radius);
}

// A drop of the given height hanging from its tip at top.
void DrawDrop(QPainter& p, const QPointF& top, double height)
{
    const double r = height * 0.34;
    const QPointF centre(top.x(), top.y() + height - r);
    QPainterPath drop(top);
    drop.cubicTo(top + QPointF(r * 0.35, r * 0.9), centre + QPointF(r, -r * 0.55), centre + QPointF(r, 0));
    drop.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0, -180);
    drop.cubicTo(centre + QPointF(-r, -r * 0.55), top + QPointF(-r * 0.35, r * 0.9), top);
    p.setPen(Qt::NoPen);
    p.setBrush(RainColor);
    p.drawPath(drop);
}

void DrawFlake(QPainter& p, const QPointF& centre, double radius)
{
    p.setPen(RoundPen(SnowColor, radius * 0.30));
    for (int i = 0; i < 3; ++i) {
        const double angle = std::numbers::pi / 2 + i * std::numbers::pi / 3;
        const QPointF arm(std::cos(angle) * radius, std::sin(angle) * radius);
        p.drawLine(centre - arm, centre + arm);
    }
}

void DrawHail(QPainter& p, const QPointF& centre, double radius)
{
    p.setPen(RoundPen(QColor(0x42, 0x8B, 0xCA), radius * 0.35));
    p.setBrush(QColor(0xE8, 0xF4, 0xFC));
    p.drawEllipse(centre, radius, radius);
}

void DrawBolt(QPainter& p, const QPointF& top, double height)
{
    const double u = height / 10;
    QPolygonF bolt;
    for (const auto& [x, y] :
        {std::pair{1.0, 0.0}, {-2.6, 5.2}, {-0.2, 5.2}, {-1.6, 10.0}, {3.0, 3.8}, {0.6, 3.8}, {2.6, 0.0}})
        bolt << top + QPointF(x * u, y * u);
    p.setPen(RoundPen(BoltEdge, 2.5));
    p.setBrush(BoltFill);
    p.drawPolygon(bolt);
}

// What falls, spread under the cloud in two staggered rows between y 63 and 98.
void DrawFall(QPainter& p, std::string_view fall, bool besideBolt)
{
    const int n = static_cast<int>(fall.size());
    const double scale = n <= 3 ? 1.0 : n <= 5 ? 0.82 : 0.68;
    // Beside a bolt the middle of the row stays free for it.
    const double left = besideBolt ? 22 : n <= 2 ? 32 : n <= 4 ? 22 : 14;
    const double right = Design - left;
    for (int i = 0; i < n; ++i) {
        const double x = n == 1 ? Design / 2 : left + (right - left) * i / (n - 1);
        const double y = (i % 2 == 0 || n < 3) ? 63 : 72;
        const char kind = fall[static_cast<size_t>(i)];
        const double small = (kind == 'd' || kind == 'f') ? 0.72 : 1.0;
        switch (kind) {
        case 'D':
        case 'd':
            DrawDrop(p, QPointF(x, y), 26 * scale * small);
            break;
        case 'F':
        case 'f':
            DrawFlake(p, QPointF(x, y + 13 * scale), 13 * scale * small);
            break;
        case 'H':
            DrawHail(p, QPointF(x, y + 10), 7);
            break;
        default:
            break;
        }
    }
}

// Horizontal strokes, alternately indented: fog, haze and the lines of blowing dust.
void DrawLines(QPainter& p, const QColor& color, double width, const std::vector<double>& rows)
{
    p.setPen(RoundPen(color, width));
    for (size_t i = 0; i < rows.size(); ++i) {
        const double indent = i % 2 == 0 ? 0 : 12;
        p.drawLine(QPointF(12 + indent, rows[i]), QPointF(88 - (12 - indent), rows[i]));
    }
}

void DrawDots(QPainter& p, const QColor& color, const std::vector<QPointF>& dots, double radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (const QPointF& dot : dots)
        p.drawEllipse(dot, radius, radius);
}

// A gust: a line that ends in a curl.
void DrawGust(QPainter& p, const QColor& color, double width, double y, double from, double to, double curl)
{
    QPainterPath gust(QPointF(from, y));
    gust.lineTo(to, y);
    gust.cubicTo(to + curl * 1.2, y, to + curl * 1.2, y - curl * 1.6, to + curl * 0.2, y - curl * 1.6);
    gust.cubicTo(to - curl * 0.6, y - curl * 1.6, to - curl * 0.7, y - curl * 0.7, to - curl * 0.1, y - curl * 0.6);
    p.setPen(RoundPen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(gust);
}

void DrawGround(QPainter& p, TGround ground)
{
    const QColor sand(0xC6, 0x93, 0x4B);
    const QColor dark(0x8D, 0x5B, 0x2E);
    switch (ground) {
    case TGround::None:
        break;
    case TGround::Fog:
        DrawLines(p, QColor(0x78, 0x90, 0x9C), 8, {26, 42, 58, 74});
        break;
    case TGround::Haze: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF0, 0xA0, 0x30, 0xC0));
        p.drawEllipse(QPointF(50, 36), 22, 22);
        DrawLines(p, QColor(0x9E, 0x86, 0x6E), 7, {40, 56, 72});
        break;
    }
    case TGround::Dust:
        DrawDots(p, sand,
            {{22, 30}, {46, 22}, {72, 30}, {34, 46}, {60, 44}, {82, 50}, {18, 60}, {46, 64}, {70, 68}, {30, 80},
                {56, 82}, {80, 78}},
            5);
        break;
    case TGround::Sand:
        DrawGust(p, sand, 7, 40, 12, 66, 10);
        DrawGust(p, sand, 7, 62, 22, 74, 9);
        DrawDots(p, dark, {{20, 78}, {40, 84}, {62, 80}, {82, 74}}, 4);
        break;
    case TGround::Sandstorm:
    case TGround::SevereSandstorm: {
        const bool severe = ground == TGround::SevereSandstorm;
        const QColor color = severe ? QColor(0x6D, 0x3F, 0x1C) : dark;
        const double width = severe ? 9 : 7;
        DrawGust(p, color, width, 30, 10, 64, 11);
        DrawGust(p, color, width, 54, 18, 72, 10);
        DrawGust(p, color, width, 78, 10, 60, 9);
        DrawDots(p, sand, {{84, 74}, {78, 90}, {88, 40}, {30, 92}}, severe ? 6 : 4.5);
        break;
    }
    }
}

void PaintScene(QPainter& p, const TScene& scene)
{
    const bool falls = !scene.Fall.empty() || scene.Bolt;
    if (scene.Cloud == TCloud::None) {
        if (scene.Sun)
            DrawSun(p, QPointF(50, 50), 24);
        DrawGround(p, scene.Ground);
        return;
    }
    if (scene.Sun)
        DrawSun(p, falls ? QPointF(69, 27) : QPointF(64, 34), falls ? 13 : 17);
    if (scene.Overcast)
        DrawCloud(p, QRectF(30, 14, 64, 40), TCloud::Dark);
    const QRectF cloud = falls ? (scene.Sun ? QRectF(6, 14, 78, 48) : QRectF(8, 6, 80, 50))
                               : QRectF(6, scene.Overcast ? 36 : 38, 82, 52);
    DrawCloud(p, cloud, scene.Cloud);
    if (scene.Bolt)
        DrawBolt(p, QPointF(47, cloud.bottom() - 12), 48);
    DrawFall(p, scene.Fall, scene.Bolt);
    if (scene.Ice)
        DrawLines(p, IceColor, 6, {94});
}

// The scene drawn into a picture-sized layer, its design space mapped to size pixels at origin.
QImage Layer(const TScene& scene, const QPointF& origin, double size)
{
    QImage image(PictureSize, PictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(origin);
    p.scale(size / Design, size / Design);
    PaintScene(p, scene);
    return image;
}

// The picture drawn at eight points around its place: its silhouette widened by radius pixels.
QImage Spread(const QImage& picture, double radius)
{
    QImage spread(picture.size(), QImage::Format_ARGB32_Premultiplied);
    spread.fill(Qt::transparent);
    QPainter p(&spread);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * std::numbers::pi / 4;
        p.drawImage(QPointF(radius * std::cos(angle), radius * std::sin(angle)), picture);
    }
    return spread;
}

// A faint light rim, so dark clouds and grey lines stay readable on a dark desktop.
QImage WithHalo(const QImage& picture)
{
    QImage halo = Spread(picture, 1.2);
    QPainter p(&halo);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(halo.rect(), QColor(255, 255, 255, 150));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, picture);
    return halo;
}

// The layers of one description: alone, as the A of a change, and as its B with the gap around it.
struct TLayers {
    QImage Single;
    QImage Back;
    QImage Front;
    QImage FrontGap;
};

TLayers Layers(const TScene& scene)
{
    TLayers layers{Layer(scene, QPointF(0, 0), PictureSize), Layer(scene, QPointF(0, 0), PictureSize * 0.70),
        Layer(scene, QPointF(PictureSize * 0.40, PictureSize * 0.40), PictureSize * 0.60), QImage()};
    layers.FrontGap = Spread(layers.Front, 1.5);
    return layers;
}

// A at the upper left; B smaller at the lower right, cut out of A with a thin gap so the two
// stay apart where they overlap.
QImage Change(const TLayers& from, const TLayers& to)
{
    QImage picture = from.Back.copy();
    QPainter p(&picture);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.drawImage(0, 0, to.FrontGap);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, to.Front);
    return picture;
}

bool Save(const QImage& picture, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (WithHalo(picture).save(path, "PNG"))
        return true;
    std::fprintf(stderr, "almanova_picgen: cannot write %s\n", qPrintable(path));
    return false;
}
} // namespace
} // namespace almanova

int main(int argc, char** argv)
{
    using namespace almanova;
    if (argc != 2) {
        std::fprintf(stderr, "usage: almanova_picgen <directory>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "almanova_picgen: cannot create %s\n", argv[1]);
        return 1;
    }
    std::vector<std::pair<QString, TLayers>> kinds;
    for (const TKind& kind : Kinds)
        kinds.emplace_back(QString::fromUtf8(kind.Name), Layers(kind.Scene));
    bool ok = true;
    for (const auto& [name, layers] : kinds) {
        ok = Save(layers.Single, dir, name) && ok;
        for (const auto& [otherName, other] : kinds)
            if (otherName != name)
                ok = Save(Change(layers, other), dir, name + QStringLiteral("转") + otherName) && ok;
    }
    return ok ? 0 : 1;
}
