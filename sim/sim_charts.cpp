/*
 * Draws three charts comparing simulation runs with Cairo, each as a PNG and an SVG. Write hands
 * each drawing function to Paint, which runs it once per surface, so a drawing depends only on its
 * context and the runs. A drawing function fixes the data ranges in a Plot, then lays down frame,
 * grid, data and legend in that order, since later marks cover earlier ones. Colour, width and
 * dash stay in the context after a helper returns, so callers set them again before drawing. Runs
 * need at least one sample, as the last one gives their length.
 */
#include "sim/sim_charts.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace sim {
namespace {

struct Rgb {
  double r, g, b;
};
constexpr Rgb kRunColours[] = {
    {0.12, 0.47, 0.71}, {0.89, 0.35, 0.13}, {0.17, 0.63, 0.17}, {0.58, 0.40, 0.74}};
// Margins around the plotting area in page units; they leave room for the title, the tick labels
// and the axis captions.
constexpr double kLeft = 90, kRight = 30, kTop = 60, kBottom = 70;

// Colours repeat after four runs: run 4 gets the colour of run 0.
Rgb Colour(size_t run) {
  return kRunColours[run % std::size(kRunColours)];
}

// The plotting area and its mapping from data to the page.
struct Plot {
  cairo_t* cr;
  // Each range must have some width, because X and Y divide by it; the callers keep a minimum for
  // that reason.
  double x0, x1, y0, y1;  // data ranges
  double w() const { return SimCharts::kWidth - kLeft - kRight; }
  double h() const { return SimCharts::kHeight - kTop - kBottom; }
  double X(double x) const { return kLeft + (x - x0) / (x1 - x0) * w(); }
  // Cairo's y grows downwards, so the value is subtracted from the bottom edge: y0 lands at kTop +
  // h() and y1 at kTop.
  double Y(double y) const { return kTop + h() - (y - y0) / (y1 - y0) * h(); }
};

// `alignX` is the share of the text's width that lies left of `x`: 0 starts there, 0.5 centres, 1
// ends there. A text 40 wide with 0.5 starts at x - 20. `y` is the baseline, and the colour is
// whatever the context holds.
void Text(cairo_t* cr, double x, double y, const std::string& text, double size, double alignX = 0) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - extents.x_advance * alignX, y);
  cairo_show_text(cr, text.c_str());
}

// Has to come first in a drawing, because it paints the whole page white.
void Frame(const Plot& p, const std::string& title, const std::string& xLabel, const std::string& yLabel) {
  cairo_t* cr = p.cr;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  Text(cr, SimCharts::kWidth / 2.0, 34, title, 20, 0.5);
  Text(cr, kLeft + p.w() / 2, SimCharts::kHeight - 20, xLabel, 14, 0.5);
  // The origin moves to the caption's centre before the quarter turn, so the text reads upwards
  // around that point. Restoring undoes both, or everything drawn later would be turned too.
  cairo_save(cr);
  cairo_translate(cr, 22, kTop + p.h() / 2);
  cairo_rotate(cr, -M_PI / 2);
  Text(cr, 0, 0, yLabel, 14, 0.5);
  cairo_restore(cr);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, kLeft, kTop, p.w(), p.h());
  cairo_stroke(cr);
}

// Uses `x` for a vertical line and `y` for a horizontal one, and ignores the other. It leaves the
// light grey set, so labels need their own colour afterwards.
void Grid(const Plot& p, double x, double y, bool vertical) {
  cairo_t* cr = p.cr;
  cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
  cairo_set_line_width(cr, 1);
  if (vertical) {
    cairo_move_to(cr, p.X(x), kTop);
    cairo_line_to(cr, p.X(x), kTop + p.h());
  } else {
    cairo_move_to(cr, kLeft, p.Y(y));
    cairo_line_to(cr, kLeft + p.w(), p.Y(y));
  }
  cairo_stroke(cr);
}

// Minute ticks along x: a step that gives five to twelve ticks.
void TimeAxis(const Plot& p) {
  const double minutes = p.x1 / 60;
  double step = 5;
  // Takes the first step that splits the span into at most 12 parts. For 90 minutes, 5 would give
  // 18 parts and 10 gives 9, so ticks stand at 0, 10, ... 90.
  for (double s : {5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 240.0, 480.0, 960.0})
    if (minutes / s <= 12) {
      step = s;
      break;
    }
  // The small allowance keeps the last tick when the division by 60 lands just under a whole
  // minute.
  for (double m = 0; m <= minutes + 1e-9; m += step) {
    Grid(p, m * 60, 0, true);
    cairo_set_source_rgb(p.cr, 0.2, 0.2, 0.2);
    Text(p.cr, p.X(m * 60), kTop + p.h() + 18, fmt::format("{:g}", m), 12, 0.5);
  }
}

void Legend(cairo_t* cr,
            const std::vector<std::pair<std::string, std::function<void(double, double)>>>& items) {
  double y = kTop + 18;
  for (const auto& [label, swatch] : items) {
    // The swatch gets its left end and its middle height, 4 above the label's baseline. It sets
    // its own colour, so the dark ink is set again after it.
    swatch(kLeft + 12, y - 4);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Text(cr, kLeft + 48, y, label, 13);
    y += 18;
  }
}

double Duration(const std::vector<const Simulation*>& runs) {
  // Starts at one second so that the time range is never empty, even for runs that end at 0.
  double end = 1;
  for (const Simulation* run : runs) end = std::max(end, run->samples().back().seconds);
  return end;
}

// The arrays alternate drawn and skipped lengths: style 3 draws 10, skips 4, draws 2, skips 4.
// Other styles than 0 to 3 leave the current dash in place.
void SetDash(cairo_t* cr, int style) {
  static const double kDashed[] = {8, 5};
  static const double kDotted[] = {2, 4};
  static const double kDashDot[] = {10, 4, 2, 4};
  if (style == 0) cairo_set_dash(cr, nullptr, 0, 0);
  if (style == 1) cairo_set_dash(cr, kDashed, 2, 0);
  if (style == 2) cairo_set_dash(cr, kDotted, 2, 0);
  if (style == 3) cairo_set_dash(cr, kDashDot, 4, 0);
}

void DrawProgress(cairo_t* cr, const std::vector<const Simulation*>& runs) {
  struct Series {
    const char* name;
    double (*value)(const SimSample&);
  };
  static const Series kSeries[] = {
      {"power", [](const SimSample& s) { return s.power; }},
      {"gold earned", [](const SimSample& s) { return s.goldEarned; }},
      {"kills", [](const SimSample& s) { return s.kills; }},
      {"level", [](const SimSample& s) { return static_cast<double>(s.level); }},
  };
  // One scale serves all runs and series, so their curves can be compared directly.
  double top = 1;
  for (const Simulation* run : runs)
    for (const SimSample& s : run->samples())
      for (const Series& series : kSeries) top = std::max(top, series.value(s));
  // The y axis holds exponents, rounded up to a whole power: a top of 2500 has log10 of about 3.4
  // and gives 0 to 4. A top of 1 would give an empty range, hence the minimum of 1.
  const Plot p{cr, 0, Duration(runs), 0, std::max(1.0, std::ceil(std::log10(top)))};
  Frame(p, "Progress over time (log scale)", "game time (minutes)", "value (powers of ten)");
  TimeAxis(p);
  for (int e = 0; e <= static_cast<int>(p.y1); ++e) {
    Grid(p, 0, e, false);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    Text(cr, kLeft - 8, p.Y(e) + 4, fmt::format("1e{}", e), 12, 1);
  }
  std::vector<std::pair<std::string, std::function<void(double, double)>>> legend;
  for (size_t r = 0; r < runs.size(); ++r) {
    const Rgb c = Colour(r);
    for (size_t k = 0; k < std::size(kSeries); ++k) {
      cairo_set_source_rgb(cr, c.r, c.g, c.b);
      cairo_set_line_width(cr, 2);
      SetDash(cr, static_cast<int>(k));
      bool first = true;
      for (const SimSample& s : runs[r]->samples()) {
        // Values under 1 are drawn as 1, on the bottom line, since the logarithm of 0 has no place
        // on the page.
        const double y = p.Y(std::log10(std::max(1.0, kSeries[k].value(s))));
        if (first)
          cairo_move_to(cr, p.X(s.seconds), y);
        else
          cairo_line_to(cr, p.X(s.seconds), y);
        first = false;
      }
      // One stroke for the whole series lets the dash pattern run on across samples instead of
      // restarting at each.
      cairo_stroke(cr);
      // The swatch is drawn only after the loops, so it captures the colour and index by value.
      legend.emplace_back(fmt::format("{}: {}", runs[r]->config().label, kSeries[k].name),
                          [cr, c, k](double x, double y) {
                            cairo_set_source_rgb(cr, c.r, c.g, c.b);
                            cairo_set_line_width(cr, 2);
                            SetDash(cr, static_cast<int>(k));
                            cairo_move_to(cr, x, y);
                            cairo_line_to(cr, x + 28, y);
                            cairo_stroke(cr);
                            SetDash(cr, 0);
                          });
    }
  }
  SetDash(cr, 0);
  Legend(cr, legend);
}

void DrawRungs(cairo_t* cr, const std::vector<const Simulation*>& runs) {
  size_t rungs = 2;
  for (const Simulation* run : runs) rungs = std::max(rungs, run->rungTimes().size());
  // Rungs count from 1, and the extra half keeps the top rung off the frame.
  const Plot p{cr, 0, Duration(runs), 1, static_cast<double>(rungs) + 0.5};
  Frame(p, "Time to each rung of the challenge ladder", "game time (minutes)", "rung");
  TimeAxis(p);
  // Thins the labels on long ladders: 35 rungs give a step of 3 and labels 1, 4, ... 34; below 20
  // rungs each one is labelled.
  const int step = std::max(1, static_cast<int>(rungs) / 10);
  for (int rung = 1; rung <= static_cast<int>(rungs); rung += step) {
    Grid(p, 0, rung, false);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    Text(cr, kLeft - 8, p.Y(rung) + 4, fmt::format("{}", rung), 12, 1);
  }
  std::vector<std::pair<std::string, std::function<void(double, double)>>> legend;
  for (size_t r = 0; r < runs.size(); ++r) {
    const Rgb c = Colour(r);
    const auto& times = runs[r]->rungTimes();
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, p.X(0), p.Y(1));
    // Entry i is the time rung i + 1 was reached; entry 0 is skipped because the line already
    // starts on rung 1. Times {0, 60, 150} run flat to 60, rise to 2, run flat to 150 and rise to
    // 3. The last line then extends rung 3 to the end of the run.
    for (size_t i = 1; i < times.size(); ++i) {
      cairo_line_to(cr, p.X(times[i]), p.Y(static_cast<double>(i)));
      cairo_line_to(cr, p.X(times[i]), p.Y(static_cast<double>(i + 1)));
    }
    cairo_line_to(cr, p.X(runs[r]->samples().back().seconds), p.Y(static_cast<double>(times.size())));
    cairo_stroke(cr);
    // A separate pass after the stroke: cairo_arc would otherwise connect each dot to the path
    // still being built.
    for (size_t i = 1; i < times.size(); ++i) {
      cairo_arc(cr, p.X(times[i]), p.Y(static_cast<double>(i + 1)), 3.5, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    legend.emplace_back(runs[r]->config().label, [cr, c](double x, double y) {
      cairo_set_source_rgb(cr, c.r, c.g, c.b);
      cairo_rectangle(cr, x, y - 5, 28, 10);
      cairo_fill(cr);
    });
  }
  Legend(cr, legend);
}

void DrawGoldPerMinute(cairo_t* cr, const std::vector<const Simulation*>& runs) {
  std::vector<std::vector<double>> bars;
  double top = 1;
  for (const Simulation* run : runs) {
    bars.push_back(SimCharts::GoldPerMinuteByPhase(*run));
    for (double v : bars.back()) top = std::max(top, v);
  }
  const double exponent = std::ceil(std::log10(top));
  const Plot p{cr, 0, SimCharts::kPhases, 0, std::max(1.0, exponent)};
  Frame(p, "Gold earned per minute, by phase of the run (log scale)",
        fmt::format("phase ({} equal parts of the run, {:.0f} minutes each)", SimCharts::kPhases,
                    Duration(runs) / 60 / SimCharts::kPhases),
        "gold per minute (powers of ten)");
  for (int e = 0; e <= static_cast<int>(p.y1); ++e) {
    Grid(p, 0, e, false);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    Text(cr, kLeft - 8, p.Y(e) + 4, fmt::format("1e{}", e), 12, 1);
  }
  // Bars fill 0.8 of each phase's unit width, shared among the runs. With two runs each bar is 0.4
  // wide, so run 1 in phase 2 spans 2.5 to 2.9.
  const double group = 0.8 / static_cast<double>(std::max<size_t>(1, runs.size()));
  std::vector<std::pair<std::string, std::function<void(double, double)>>> legend;
  for (size_t r = 0; r < runs.size(); ++r) {
    const Rgb c = Colour(r);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    for (int phase = 0; phase < SimCharts::kPhases; ++phase) {
      const double value = std::log10(std::max(1.0, bars[r][static_cast<size_t>(phase)]));
      const double left = phase + 0.1 + group * static_cast<double>(r);
      // The rectangle starts at the bar's top and extends down to the axis, with one page unit
      // taken off the width as a gap. A rate of 1 or less gives no height.
      cairo_rectangle(cr, p.X(left), p.Y(value), p.X(left + group) - p.X(left) - 1, p.Y(0) - p.Y(value));
      cairo_fill(cr);
    }
    legend.emplace_back(runs[r]->config().label, [cr, c](double x, double y) {
      cairo_set_source_rgb(cr, c.r, c.g, c.b);
      cairo_rectangle(cr, x, y - 5, 28, 10);
      cairo_fill(cr);
    });
  }
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  for (int phase = 0; phase < SimCharts::kPhases; ++phase)
    Text(cr, p.X(phase + 0.5), kTop + p.h() + 18, fmt::format("{}", phase + 1), 12, 0.5);
  Legend(cr, legend);
}

// Stops at the first failure, so a PNG that cannot be written means no SVG is tried. The drawing
// functions check nothing, because Cairo keeps an error in the context or surface until it is
// asked for.
bool Paint(const std::filesystem::path& dir, const std::string& name,
           const std::vector<const Simulation*>& runs,
           void (*draw)(cairo_t*, const std::vector<const Simulation*>&), std::string& error) {
  const std::string png = (dir / (name + ".png")).string();
  const std::string svg = (dir / (name + ".svg")).string();
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SimCharts::kWidth, SimCharts::kHeight);
  cairo_t* cr = cairo_create(image);
  draw(cr, runs);
  cairo_destroy(cr);
  const cairo_status_t pngStatus = cairo_surface_write_to_png(image, png.c_str());
  cairo_surface_destroy(image);
  if (pngStatus != CAIRO_STATUS_SUCCESS) {
    error = fmt::format("cannot write {}: {}", png, cairo_status_to_string(pngStatus));
    return false;
  }
  cairo_surface_t* vector = cairo_svg_surface_create(svg.c_str(), SimCharts::kWidth, SimCharts::kHeight);
  cr = cairo_create(vector);
  draw(cr, runs);
  cairo_destroy(cr);
  // Finishing writes out the remaining SVG data, so the status is read after it, to catch late
  // write errors, and before the surface is destroyed.
  cairo_surface_finish(vector);
  const cairo_status_t svgStatus = cairo_surface_status(vector);
  cairo_surface_destroy(vector);
  if (svgStatus != CAIRO_STATUS_SUCCESS) {
    error = fmt::format("cannot write {}: {}", svg, cairo_status_to_string(svgStatus));
    return false;
  }
  return true;
}

}  // namespace

std::vector<double> SimCharts::GoldPerMinuteByPhase(const Simulation& run) {
  std::vector<double> perMinute(kPhases, 0.0);
  const auto& samples = run.samples();
  const double end = samples.back().seconds;
  // A run of no length has no rate, so its phases stay 0 rather than dividing by zero.
  if (end <= 0) return perMinute;
  const double length = end / kPhases;
  // The gold earned at a moment, read between the samples around it.
  auto earnedAt = [&samples](double t) {
    // Finds the first sample at or after `t`, which requires samples in time order. The one before
    // it is strictly earlier than `t`, so the division below cannot be by zero even when times
    // repeat.
    auto after = std::lower_bound(samples.begin(), samples.end(), t,
                                  [](const SimSample& s, double time) { return s.seconds < time; });
    if (after == samples.begin()) return after->goldEarned;
    // Rounding in length * kPhases can put the last boundary just past the final sample.
    if (after == samples.end()) return samples.back().goldEarned;
    const auto before = after - 1;
    // Between 100 gold at 60 s and 400 at 120 s, t = 75 gives a share of 0.25 and 175 gold.
    const double share = (t - before->seconds) / (after->seconds - before->seconds);
    return before->goldEarned + share * (after->goldEarned - before->goldEarned);
  };
  for (int phase = 0; phase < kPhases; ++phase) {
    // Neighbouring phases share their boundary reading, so no gold is counted twice or lost
    // between them.
    const double earned = earnedAt(length * (phase + 1)) - earnedAt(length * phase);
    // Length is in seconds: 1500 gold in a phase of 300 s is 300 per minute.
    perMinute[static_cast<size_t>(phase)] = earned / (length / 60);
  }
  return perMinute;
}

// Charts finished before a failure stay on disk, the later ones are not attempted, and `error`
// tells of the one that failed.
bool SimCharts::Write(const std::vector<const Simulation*>& runs, const std::filesystem::path& dir,
                      std::string& error) {
  return Paint(dir, "progress", runs, DrawProgress, error) && Paint(dir, "rungs", runs, DrawRungs, error) &&
         Paint(dir, "gold_per_minute", runs, DrawGoldPerMinute, error);
}

}  // namespace sim
