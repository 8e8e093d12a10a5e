/*
 * Builds and measures Pango layouts for labels. LabelRequest turns a label and its node's scale
 * into a TextRequest in the caller's unit, and Lay turns that into a finished layout: font first,
 * then text with its colour attributes, then alignment, wrapping and cutting. Measure runs the
 * same Lay and reads the result through ExtentOf, so measured and drawn text cannot differ in
 * setup. All layouts of one TextLayout share its font map and context.
 */
#include "driver/layout/text_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "driver/layout/rich_text.h"

namespace game {
namespace {

// Every role falls back on these, so a Korean name inside a Russian label still shows.
constexpr std::string_view kFallbackFamilies[] = {"Noto Sans CJK KR", "DejaVu Sans"};

guint16 Channel(float v) {
  // Without the clamp, a channel above 1 would wrap around in 16 bits; 0.5 becomes 32768.
  return static_cast<guint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535));
}

}  // namespace

// The request holds views of the text and the font name, not copies, so the label and role must
// outlive it.
TextRequest LabelRequest(const engine::Text& label, std::string_view role, float scaleX, float scaleY,
                         float unit) {
  TextRequest request;
  request.text = label.text;
  request.role = label.font.empty() ? role : std::string_view(label.font);
  // A node mirrored by a negative scale still needs a positive font size, and likewise a positive
  // width below.
  request.size = label.fontSize * std::abs(scaleY) * unit;
  request.align = label.alignment == engine::TextAlignment::Left    ? -1
                  : label.alignment == engine::TextAlignment::Right ? 1
                                                                    : 0;
  request.rich = label.fontRole == engine::FontRole::Rich;
  request.color = label.color;
  if (label.maxWidth > 0) {
    request.width = label.maxWidth * std::abs(scaleX) * unit;
    // At least one line, because 0 would mean as many lines as needed and the label would never be
    // cut.
    request.maxLines = std::max(label.maxLines, 1);
  } else {
    // That is 680 design units, or 510 pixels at a unit of 0.75; such a label wraps but is not
    // ellipsized.
    request.width = (720 - 2 * kCanvasTextMargin) * unit;
    request.maxLines = 0;
  }
  return request;
}

TextLayout::TextLayout(FontRoles roles) : roles_(std::move(roles)) {
  // A font map of its own, and metrics that are not hinted: a label then lays out the same at every
  // size, so the check (in design units) and the window (in pixels of any scale) break lines alike.
  fontMap_ = pango_cairo_font_map_new();
  context_ = pango_font_map_create_context(fontMap_);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  // Rounded glyph positions would change line widths by a different share at each scale, and lines
  // could then break differently.
  pango_context_set_round_glyph_positions(context_, FALSE);
}

TextLayout::~TextLayout() {
  // Lay creates its layouts from this context, which itself came from the font map; both
  // references are owned here.
  g_object_unref(context_);
  g_object_unref(fontMap_);
}

std::string TextLayout::Families(std::string_view role) const {
  std::string families;
  auto add = [&families](std::string_view family) {
    // A role whose own family is already a fallback lists it once, in first place; a role without
    // a family gets just the fallbacks.
    if (family.empty() || families.find(family) != std::string::npos) return;
    if (!families.empty()) families += ", ";
    families += family;
  };
  add(roles_.Family(role));
  for (std::string_view family : kFallbackFamilies) add(family);
  return families;
}

PangoLayoutPtr TextLayout::Lay(const TextRequest& request) {
  PangoLayoutPtr layout(pango_layout_new(context_));
  PangoLayout* l = layout.get();

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, Families(request.role).c_str());
  // An absolute size is in Pango units, 1024 to one unit of the request, and does not depend on
  // the screen's resolution as points would. Sizes below 1 are raised to 1.
  pango_font_description_set_absolute_size(font,
                                           std::max(1.0, static_cast<double>(request.size)) * PANGO_SCALE);
  pango_layout_set_font_description(l, font);
  pango_font_description_free(font);

  // The text without its tags, each coloured run an attribute over its bytes.
  std::string plain;
  PangoAttrList* attributes = pango_attr_list_new();
  for (const TextSpan& span : ParseRichText(request.text, request.color, request.rich)) {
    // Pango addresses attributes by byte, not by character: "Gold " followed by a red "+15" gives
    // the runs 0 to 5 and 5 to 8.
    const auto start = static_cast<guint>(plain.size());
    plain += span.text;
    PangoAttribute* colour =
        pango_attr_foreground_new(Channel(span.color.r), Channel(span.color.g), Channel(span.color.b));
    colour->start_index = start;
    colour->end_index = static_cast<guint>(plain.size());
    // The list takes ownership of the attribute, so it is not freed here.
    pango_attr_list_insert(attributes, colour);
  }
  // Broken bytes from a save or a bad content file show as replacement marks, not as nothing.
  if (!g_utf8_validate(plain.data(), static_cast<gssize>(plain.size()), nullptr)) {
    gchar* valid = g_utf8_make_valid(plain.data(), static_cast<gssize>(plain.size()));
    plain = valid;
    g_free(valid);
    // Replacement marks can differ in length from the bytes they stand for, which would shift the
    // recorded offsets. The colour runs are dropped, and the label is laid out without them.
    pango_attr_list_unref(attributes);
    attributes = pango_attr_list_new();
  }
  pango_layout_set_text(l, plain.data(), static_cast<int>(plain.size()));
  pango_layout_set_attributes(l, attributes);
  pango_attr_list_unref(attributes);

  pango_layout_set_alignment(l, request.align < 0   ? PANGO_ALIGN_LEFT
                                : request.align > 0 ? PANGO_ALIGN_RIGHT
                                                    : PANGO_ALIGN_CENTER);
  // With no width Pango breaks only at line feeds, and maxLines has no effect.
  if (request.width > 0) {
    pango_layout_set_width(l, static_cast<int>(std::lround(request.width * PANGO_SCALE)));
    // Breaks between words where it can, and inside a word only when the word alone is wider than
    // the box.
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    if (request.maxLines > 0) {
      pango_layout_set_height(l, -request.maxLines);  // negative: a number of lines
      pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
    }
  }
  return layout;
}

TextExtent TextLayout::ExtentOf(PangoLayout* layout) {
  PangoRectangle logical{};
  // The logical rectangle counts full line heights, so the result does not depend on which letters
  // the text holds, as the ink rectangle passed over here would.
  pango_layout_get_extents(layout, nullptr, &logical);
  TextExtent extent;
  extent.x = static_cast<float>(logical.x) / PANGO_SCALE;
  extent.y = static_cast<float>(logical.y) / PANGO_SCALE;
  extent.width = static_cast<float>(logical.width) / PANGO_SCALE;
  extent.height = static_cast<float>(logical.height) / PANGO_SCALE;
  extent.lines = pango_layout_get_line_count(layout);
  extent.ellipsized = pango_layout_is_ellipsized(layout) != FALSE;
  return extent;
}

TextExtent TextLayout::Measure(const TextRequest& request) {
  const PangoLayoutPtr layout = Lay(request);
  return ExtentOf(layout.get());
}

}  // namespace game
