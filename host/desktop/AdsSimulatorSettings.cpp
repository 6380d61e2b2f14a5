/*
 * Fills the advert simulator's settings from a JSON configuration or from a "key=value" list. Both
 * readers walk one table that ties a settings member to its key in each source and to its upper
 * limit; the seed is handled apart, as it is not a double. The JSON reader is lenient and always
 * yields usable settings, while the list reader is strict and applies everything or nothing.
 * Either way a successful result has its minimum load delay no higher than its maximum.
 */
#include "host/desktop/AdsSimulatorSettings.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace host::desktop {

namespace {

constexpr double MAX_SECONDS = 3600.0;

// Only the upper limit is stored, since both readers use 0 as the lower one.
struct Field {
  const char* jsonKey;
  const char* overrideKey;
  double AdsSimulatorSettings::*member;
  double max;
};

constexpr Field FIELDS[] = {
    {"fill_rate", "fill", &AdsSimulatorSettings::fillRate, 1.0},
    {"failure_rate", "failure", &AdsSimulatorSettings::failureRate, 1.0},
    {"load_delay_min", "delay_min", &AdsSimulatorSettings::loadDelayMin, MAX_SECONDS},
    {"load_delay_max", "delay_max", &AdsSimulatorSettings::loadDelayMax, MAX_SECONDS},
    {"video_length", "video", &AdsSimulatorSettings::videoLength, MAX_SECONDS},
    {"interstitial_length", "countdown", &AdsSimulatorSettings::interstitialLength, MAX_SECONDS},
    {"open_delay", "open", &AdsSimulatorSettings::openDelay, MAX_SECONDS},
    {"banner_refresh", "refresh", &AdsSimulatorSettings::bannerRefresh, MAX_SECONDS},
};

// Raises the maximum, never lowers the minimum: a configuration with only load_delay_min 3 meets
// the default maximum of 2 and ends up with 3 for both.
void orderDelays(AdsSimulatorSettings& s) {
  if (s.loadDelayMax < s.loadDelayMin) s.loadDelayMax = s.loadDelayMin;
}

// The whole text must be a number, so "2s" is refused because parsing stops before the "s".
// from_chars also accepts "inf" and "nan"; the finite check matters because a NaN would slip
// through the callers' range comparisons.
std::optional<double> parseNumber(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

AdsSimulatorSettings AdsSimulatorSettings::fromPluginConfig(const std::string& jsonText) {
  AdsSimulatorSettings settings;
  rapidjson::Document doc;
  doc.Parse(jsonText.c_str(), jsonText.size());
  if (doc.HasParseError() || !doc.IsObject()) return settings;
  auto desktop = doc.FindMember("desktop");
  if (desktop == doc.MemberEnd() || !desktop->value.IsObject()) return settings;
  auto sim = desktop->value.FindMember("ads_simulator");
  if (sim == desktop->value.MemberEnd() || !sim->value.IsObject()) return settings;
  for (const Field& field : FIELDS) {
    auto it = sim->value.FindMember(field.jsonKey);
    if (it == sim->value.MemberEnd() || !it->value.IsNumber()) continue;
    settings.*field.member = std::clamp(it->value.GetDouble(), 0.0, field.max);
  }
  // A negative, fractional or too large seed is skipped, not clamped.
  if (auto it = sim->value.FindMember("seed"); it != sim->value.MemberEnd() && it->value.IsUint())
    settings.seed = it->value.GetUint();
  orderDelays(settings);
  return settings;
}

std::optional<std::string> AdsSimulatorSettings::applyOverrides(const std::string& text) {
  // Entries are applied to a copy, so an early return leaves the current settings untouched.
  AdsSimulatorSettings changed = *this;
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string_view entry = rest.substr(0, comma);
    // An empty rest ends the loop, so the trailing comma in "fill=1," is accepted, while
    // "fill=1,,open=0" yields an empty entry and is refused.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const auto eq = entry.find('=');
    if (eq == std::string_view::npos || eq == 0)
      return "\"" + std::string(entry) + "\" is not key=value";
    const std::string_view key = entry.substr(0, eq);
    const std::optional<double> value = parseNumber(entry.substr(eq + 1));
    if (!value) return "\"" + std::string(entry) + "\" needs a number";
    if (key == "delay" || key == "seed") {
      // The seed's limit is the largest 32-bit value, which keeps the cast below defined; a
      // fraction is dropped, so 7.9 gives 7.
      if (*value < 0 || *value > (key == "seed" ? 4294967295.0 : MAX_SECONDS))
        return "\"" + std::string(entry) + "\" is out of range";
      if (key == "seed")
        changed.seed = static_cast<std::uint32_t>(*value);
      else
        changed.loadDelayMin = changed.loadDelayMax = *value;
      continue;
    }
    const Field* field = nullptr;
    for (const Field& f : FIELDS)
      if (key == f.overrideKey) field = &f;
    if (!field) return "unknown advert setting \"" + std::string(key) + "\"";
    if (*value < 0 || *value > field->max)
      return "\"" + std::string(entry) + "\" is out of range (0 to " +
             std::to_string(static_cast<int>(field->max)) + ")";
    changed.*field->member = *value;
  }
  // Checked after the last entry so that order does not matter: from the defaults,
  // "delay_min=3,delay_max=4" is briefly 3 against 2 but ends valid.
  if (changed.loadDelayMax < changed.loadDelayMin) return "delay_min must not be above delay_max";
  *this = changed;
  return std::nullopt;
}

}  // namespace host::desktop
