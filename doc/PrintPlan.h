// The print run as a plan: the print selection turned into one job per section and per
// selected line, in the order of the selection window's options. Each job knows its title
// (the name the system shows for it), its orientation and how to draw its pages; whoever
// carries the plan out (printer, PDF files, tests) only supplies a canvas per job.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "doc/PrintContext.h"
#include "draw/Canvas.h"

namespace merlux::doc {

// `PrintSelection`: the state of the print-selection window.
struct PrintSelection {
    bool cover = false;
    bool buildUp = false;
    bool startValues = false;
    bool detectors = false;
    bool withGroupText = false;
    bool groupTable = false;
    bool controlLinks = false;
    bool outputs = false;
    bool texts = false;
    bool legend = false;
    std::vector<int> lines;   // line numbers whose loop plan prints, in list order
    bool monochrome = false;  // colour mode 1; colour (2) otherwise

    int ColourMode() const { return monochrome ? 1 : 2; }
};

enum class Orientation { Portrait, Landscape };

struct PrintJob {
    std::string title;  // the job name
    Orientation orientation = Orientation::Portrait;
    std::function<void(draw::Canvas&, const PrintContext&)> draw;
};

std::vector<PrintJob> BuildPrintPlan(const PrintSelection& selection, const Installation& m);

// A file name for job `index` (0-based) of a plan: a running number keeps the order and
// tells jobs of the same title apart; characters a file name cannot hold become "_".
std::string JobFileName(const PrintJob& job, int index);

}  // namespace merlux::doc
