// A reader of the one-line JSON objects that --show --json writes, strict
// enough to refuse what a JSON reader refuses.
#pragma once

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// The values of an object by name, "popup_hot_key.code" for those of an inner
// object: strings unescaped, other values as written after a "=" ("=true").
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}
  std::optional<std::map<std::string, std::string>> Read() {
    std::map<std::string, std::string> values;
    if (!Object("", values)) return std::nullopt;
    if (pos_ != text_.size()) return std::nullopt;
    return values;
  }

 private:
  bool Take(char c) {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    return true;
  }
  bool String(std::string& value) {
    if (pos_ >= text_.size() || text_[pos_] != '"') return false;
    for (++pos_; pos_ < text_.size(); ++pos_) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return false;
      if (c != '\\') {
        value += static_cast<char>(c);
        continue;
      }
      if (++pos_ >= text_.size()) return false;
      const char escaped = text_[pos_];
      if (escaped == '"' || escaped == '\\' || escaped == '/') {
        value += escaped;
      } else if (escaped == 'u' && pos_ + 4 < text_.size()) {
        unsigned code = 0;
        const char* digits = text_.data() + pos_ + 1;
        const auto [end, error] = std::from_chars(digits, digits + 4, code, 16);
        // SettingsJson escapes control bytes only.
        if (error != std::errc() || end != digits + 4 || code >= 0x80) return false;
        value += static_cast<char>(code);
        pos_ += 4;
      } else {
        return false;
      }
    }
    return false;
  }
  bool Object(const std::string& prefix, std::map<std::string, std::string>& values) {
    if (!Take('{')) return false;
    do {
      std::string name;
      if (!String(name) || !Take(':')) return false;
      name = prefix + name;
      if (values.count(name) != 0) return false;
      if (pos_ < text_.size() && text_[pos_] == '{') {
        if (!Object(name + ".", values)) return false;
      } else if (pos_ < text_.size() && text_[pos_] == '"') {
        if (!String(values[name])) return false;
      } else {
        const size_t end = text_.find_first_of(",} ", pos_);
        if (end == std::string_view::npos || end == pos_) return false;
        values[name] = "=" + std::string(text_.substr(pos_, end - pos_));
        pos_ = end;
      }
    } while (Take(','));
    return Take('}');
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace fuzz
