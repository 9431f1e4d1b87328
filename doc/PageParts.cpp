// Page frame, logo and section title of the drawn pages.
#include "doc/PageParts.h"

#include "base/Text.h"
#include "model/PanelBuildUp.h"

namespace merlux::doc {

// The context points at m rather than holding a copy, so m must outlive it. The date is taken when
// the context is made. The panel build-up is read only when the model has an image and otherwise
// stays as default-constructed.
PrintContext MakePrintContext(const Installation& m, std::string versionText) {
    PrintContext c;
    c.model = &m;
    c.installationName = m.header.installationName;
    c.dateText = TodayText();
    c.versionText = std::move(versionText);
    if (m.image) c.buildUp = ReadPanelBuildUp(*m.image);
    return c;
}

draw::Font Arial(double size, bool bold) { return draw::Font{"Arial", size, bold}; }

// Only the right edge varies, so the screen and printed frames share one top, bottom and left.
void DrawPageFrame(draw::Canvas& canvas, int right) {
    const draw::Pen pen = DrawWidth(1);
    canvas.Line({kFrameLeft, kFrameTop}, {right, kFrameTop}, pen);
    canvas.Line({kFrameLeft, kFrameBottom}, {right, kFrameBottom}, pen);
    canvas.Line({kFrameLeft, kFrameTop}, {kFrameLeft, kFrameBottom}, pen);
    canvas.Line({right, kFrameTop}, {right, kFrameBottom}, pen);
}

void DrawLogo(draw::Canvas& canvas, const PrintContext& context) {
    // Without a logo, nothing is drawn and the area stays empty.
    if (context.HasLogo()) canvas.Picture(context.logo, {8300, 100, 2900, 600});
}

void DrawSectionTitle(draw::Canvas& canvas, std::string_view title) {
    canvas.Text({600, 500}, title, Arial(14, true));
}

}  // namespace merlux::doc
