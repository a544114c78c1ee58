// Draws balance timelines into one PNG: level, best defender and log10 of the coins against
// simulated time on a log scale, one line per run, coloured by player.
//   ramparts_plot_timeline OUT.png STYLE:FILE.csv [STYLE:FILE.csv ...]
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/PacingGates.h"

namespace {

// One of the three stacked graphs. value reads the plotted number from a row, and lo and hi are
// the numbers at the bottom and top edge; they must differ, because the vertical mapping divides
// by hi - lo.
struct Panel {
    const char* title;
    double lo, hi;
    double (*value)(const app::TimelineRun::Row&);
};

// A style other than "active" or "idle" gets green, the colour the legend gives to casual runs.
void Colour(cairo_t* cr, const std::string& style) {
    if (style == "active")
        cairo_set_source_rgb(cr, 0.85, 0.25, 0.15);
    else if (style == "idle")
        cairo_set_source_rgb(cr, 0.15, 0.45, 0.85);
    else
        cairo_set_source_rgb(cr, 0.2, 0.65, 0.3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.png STYLE:FILE.csv ...\n", argv[0]);
        return 2;
    }
    std::vector<app::TimelineRun> runs;
    // Every timeline is loaded before anything is drawn, so a load that throws ends the program
    // with status 1 and writes no picture.
    try {
        for (int i = 2; i < argc; ++i) runs.push_back(app::PacingGates::Load(argv[i]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Starting at 1 keeps the coin panel's range above zero even when no run has a row: ceil(1 /
    // 20) * 20 gives a top of 20.
    double maxCoins = 1;
    for (const auto& r : runs)
        for (const auto& row : r.rows) maxCoins = std::max(maxCoins, row.log10Coins);
    // The coin panel's top is rounded up to a multiple of 20, so its quarter lines carry whole
    // numbers: a maximum of 47 gives a top of 60 and lines at 15, 30 and 45.
    const Panel panels[] = {
        {"level", 0, 120, [](const app::TimelineRun::Row& r) { return double(r.level); }},
        {"best defender", 0, 120,
         [](const app::TimelineRun::Row& r) { return double(r.maxDefender); }},
        {"log10 coins", 0, std::ceil(maxCoins / 20) * 20,
         [](const app::TimelineRun::Row& r) { return r.log10Coins; }},
    };

    const int width = 1000, panelH = 260, top = 40, left = 70, right = 50, gap = 40;
    // The 3 here and in the drawing loop must match the number of panels; with these sizes the
    // picture is 40 + 3 * 300 + 20 = 960 pixels high.
    const int height = top + 3 * (panelH + gap) + 20;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // Time from one minute to thirty days, log scale.
    const double t0 = std::log10(60.0), t1 = std::log10(30 * 86400.0);
    const double plotW = width - left - right;
    // Times under a minute are clamped to the left edge, which also keeps log10 away from zero.
    // One hour lies 0.384 of the way along the scale, so it lands near x = 408.
    auto x = [&](double s) {
        return left + plotW * (std::log10(std::max(s, 60.0)) - t0) / (t1 - t0);
    };
    struct Tick {
        double s;
        const char* label;
    };
    const Tick ticks[] = {{60, "1 min"},          {600, "10 min"},  {3600, "1 h"},
                          {6 * 3600, "6 h"},      {86400, "1 day"}, {7 * 86400, "7 days"},
                          {30 * 86400, "30 days"}};

    cairo_set_font_size(cr, 16);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, left, 24);
    cairo_show_text(cr, "Balance runs: red active, blue idle, green casual (one line per seed)");

    for (int p = 0; p < 3; ++p) {
        const Panel& panel = panels[p];
        const double y0 = top + p * (panelH + gap), y1 = y0 + panelH;
        // Cairo's y grows downwards, so lo maps to the lower edge y1 and hi to y0; level 60 of 120
        // falls halfway.
        auto y = [&](double v) { return y1 - panelH * (v - panel.lo) / (panel.hi - panel.lo); };
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        for (const Tick& t : ticks) {
            cairo_move_to(cr, x(t.s), y0);
            cairo_line_to(cr, x(t.s), y1);
        }
        for (int k = 0; k <= 4; ++k) {
            cairo_move_to(cr, left, y0 + panelH * k / 4.0);
            cairo_line_to(cr, width - right, y0 + panelH * k / 4.0);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, left, y0, plotW, panelH);
        cairo_stroke(cr);
        cairo_set_font_size(cr, 13);
        cairo_move_to(cr, left + 6, y0 + 16);
        cairo_show_text(cr, panel.title);
        for (int k = 0; k <= 4; ++k) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", panel.lo + (panel.hi - panel.lo) * k / 4.0);
            cairo_move_to(cr, left - 40, y1 - panelH * k / 4.0 + 4);
            cairo_show_text(cr, buf);
        }
        for (const Tick& t : ticks) {
            cairo_move_to(cr, x(t.s) - 18, y1 + 15);
            cairo_show_text(cr, t.label);
        }
        // The clip cuts off points past thirty days or above the range. Clips intersect, so
        // without the matching restore the next panel's curves would vanish.
        cairo_save(cr);
        cairo_rectangle(cr, left, y0, plotW, panelH);
        cairo_clip(cr);
        cairo_set_line_width(cr, 1.6);
        for (const auto& r : runs) {
            Colour(cr, r.style);
            bool first = true;
            for (const auto& row : r.rows) {
                if (first)
                    cairo_move_to(cr, x(row.seconds), y(panel.value(row)));
                else
                    cairo_line_to(cr, x(row.seconds), y(panel.value(row)));
                first = false;
            }
            // Each run is stroked by itself because one stroke uses a single colour for the whole
            // path; it also clears the path for the next run.
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const cairo_status_t st = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write '%s'\n", argv[1]);
        return 1;
    }
    return 0;
}
