// The module pictures of the panel build-up (computer, supply, charger, battery, operating
// panel, ring and gateway modules, PC, interface module, slot modules) and the tick boxes
// of the start-value page, drawn on a canvas at any size.
#pragma once

#include "draw/Canvas.h"

namespace merlux::doc {

enum class Module {
    CentralComputer,    // IZR
    Supply,             // INETZ
    Charger,            // the module between supply and computer
    Battery,            // IAKKU
    OperatingPanel,     // IBD
    InterfaceComputer,  // ISRW, ring position text 749
    Gateway,            // IGW, ring position text 750
    Pc,                 // IPC
    InterfaceModule,    // IABG
    SlotSystem,         // ISIP
    SlotRing,           // IRP
    SlotNetwork,        // INB
    SlotDisplay         // IAPD
};

void DrawModule(draw::Canvas& canvas, Module module, const draw::Rect& rect);

// The start-value page's tick box, 400 x 400 twips, ticked or not.
constexpr int kTickSize = 400;
void DrawTick(draw::Canvas& canvas, bool ticked, draw::Point at);

}  // namespace merlux::doc
