// Draws balance timelines into one PNG: the level against hours of play (time away left
// out), one panel per player and one line per run, with a red tick at every lost wave and
// an orange bar under every stall (no new best defender and no level won for more than
// 45 minutes of play) before the last level.
//   ramparts_plot_timeline OUT.png STYLE:FILE.csv [STYLE:FILE.csv ...]
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/PacingGates.h"

namespace {

// Compared with differences of played time, so it counts seconds of play. The chart's title spells
// out 45 min separately and has to change with it.
constexpr double kStallSeconds = 45 * 60;

// Sets the source colour for the next stroke. The shades repeat after three runs, so run 3 looks
// like run 0.
void Colour(cairo_t* cr, size_t run) {
    static const double shades[][3] = {{0.1, 0.3, 0.75}, {0.1, 0.55, 0.35}, {0.45, 0.2, 0.6}};
    const auto& c = shades[run % 3];
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.png STYLE:FILE.csv ...\n", argv[0]);
        return 2;
    }
    std::vector<app::TimelineRun> runs;
    try {
        for (int i = 2; i < argc; ++i) runs.push_back(app::PacingGates::Load(argv[i]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::vector<std::string> styles;
    // Panels follow the order of Styles(), not of the arguments. A style without runs takes no
    // panel, and a run whose style is not listed is not drawn.
    for (const std::string& s : app::PacingGates::Styles())
        if (std::any_of(runs.begin(), runs.end(), [&](const auto& r) { return r.style == s; }))
            styles.push_back(s);
    if (styles.empty()) {
        std::fprintf(stderr, "no runs of a known player\n");
        return 1;
    }

    const int width = 1000, panelH = 200, top = 40, left = 60, right = 30, gap = 50;
    // Each panel brings its own gap below, which holds the hour labels. Two panels give 40 + 2 *
    // 250 = 540 pixels.
    const int height = top + int(styles.size()) * (panelH + gap);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 15);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, left, 24);
    cairo_show_text(cr,
                    "Level over hours of play, one line per seed; red ticks: lost waves; orange: "
                    "stalls over 45 min");
    const double plotW = width - left - right;

    for (size_t p = 0; p < styles.size(); ++p) {
        const double y0 = top + double(p) * (panelH + gap), y1 = y0 + panelH;
        // Starting at 1 keeps the span above zero even when no time was played, as the logarithm
        // and the divisions below need.
        double hours = 1;
        for (const auto& r : runs)
            if (r.style == styles[p]) hours = std::max(hours, r.played() / 3600);
        // A round step of about eight grid lines.
        const double raw = hours / 8;
        // The power of ten at or below the raw step. With 37 hours, raw is 4.625 and mag is 1, so
        // the step becomes 5 and the axis ends at 40. The step always exceeds raw, which leaves at
        // most eight intervals.
        const double mag = std::pow(10, std::floor(std::log10(raw)));
        const double step = raw / mag < 2 ? 2 * mag : raw / mag < 5 ? 5 * mag : 10 * mag;
        hours = std::ceil(hours / step) * step;
        // Takes seconds of play, so grid positions in hours are multiplied by 3600 first. It reads
        // the span by reference, already rounded up to a whole number of steps.
        auto x = [&](double s) { return left + plotW * (s / 3600) / hours; };
        // Image rows grow downwards: level 0 lies on y1, level 120 on y0, and level 60 is 100
        // pixels above the bottom.
        auto y = [&](double level) { return y1 - panelH * level / 120; };

        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        // The small margin keeps the last grid line when repeated addition of a fractional step
        // lands just past the end.
        for (double h = 0; h <= hours + 1e-9; h += step) {
            cairo_move_to(cr, x(h * 3600), y0);
            cairo_line_to(cr, x(h * 3600), y1);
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
        cairo_show_text(cr, (styles[p] + " (hours of play)").c_str());
        for (int k = 0; k <= 4; ++k) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%d", 30 * k);
            cairo_move_to(cr, left - 30, y1 - panelH * k / 4.0 + 4);
            cairo_show_text(cr, buf);
        }
        for (double h = 0; h <= hours + 1e-9; h += step) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%g", h);
            cairo_move_to(cr, x(h * 3600) - 8, y1 + 15);
            cairo_show_text(cr, buf);
        }

        cairo_save(cr);
        // Six spare pixels above and below leave room for the ticks, which reach 5 pixels past the
        // line at level 0 or 120. Clips intersect, so the restore after the runs is what lets the
        // next panel show.
        cairo_rectangle(cr, left, y0 - 6, plotW, panelH + 12);
        cairo_clip(cr);
        // Counts the runs of this panel alone, so the shades start over in each one.
        size_t n = 0;
        for (const auto& r : runs) {
            if (r.style != styles[p]) continue;
            // Stalls first, under the lines.
            double last = 0;
            bool done = false;
            for (const auto& row : r.rows) {
                if (done) break;
                if (row.event != "best" && row.event != "won") continue;
                // A stall is measured when progress ends it. Progress at 3600 s and next at 7200 s
                // leaves 3600 s, above 2700, and gives a bar from hour 1 to hour 2. The wait
                // before the first progress counts too, from 0.
                if (row.played - last > kStallSeconds) {
                    cairo_set_source_rgba(cr, 1.0, 0.6, 0.0, 0.55);
                    // The minimum width keeps a short stall visible on a long axis.
                    cairo_rectangle(cr, x(last), y1 - 8, std::max(1.5, x(row.played) - x(last)), 8);
                    cairo_fill(cr);
                }
                last = row.played;
                // Set after the bar is drawn, so the stall that ends on reaching level 120 still
                // shows and later ones do not.
                done = row.level >= 120;
            }
            Colour(cr, n++);
            cairo_set_line_width(cr, 1.6);
            bool first = true;
            for (const auto& row : r.rows) {
                if (first)
                    cairo_move_to(cr, x(row.played), y(row.level));
                else
                    cairo_line_to(cr, x(row.played), y(row.level));
                first = false;
            }
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
            cairo_set_line_width(cr, 1.2);
            // The ticks gather in one path and are stroked after the level line, so they lie on
            // top of it.
            for (const auto& row : r.rows)
                if (row.event == "lost") {
                    cairo_move_to(cr, x(row.played), y(row.level) - 5);
                    cairo_line_to(cr, x(row.played), y(row.level) + 5);
                }
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Cairo keeps errors in the surface, so one that could not be created is also reported here.
    const cairo_status_t st = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write '%s'\n", argv[1]);
        return 1;
    }
    return 0;
}
