// Latest and the update document: a JSON object of product keys, each a release record.

#include "update/latest.h"

namespace torvo::update {
namespace {

using json = nlohmann::json;

// Streams the document once and rejects it at the first thing that breaks the shape, so duplicate
// keys inside a record (which a parsed json object would silently merge) are seen.
class DocumentReader final : public nlohmann::json_sax<json> {
public:
    std::map<std::string, Latest> records;

    bool null() override { return scalar(nullptr); }
    bool boolean(bool) override { return scalar(nullptr); }
    bool number_integer(number_integer_t) override { return scalar(nullptr); }
    bool number_unsigned(number_unsigned_t) override { return scalar(nullptr); }
    bool number_float(number_float_t, const string_t&) override { return scalar(nullptr); }
    bool binary(binary_t&) override { return scalar(nullptr); }
    bool string(string_t& text) override { return scalar(&text); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    bool key(string_t& name) override {
        if (skipping()) return true;
        if (depth_ == 1) {
            product_ = name;
        } else if (depth_ == 2) {
            field_ = name == "version" ? Field::Version : name == "url" ? Field::Url : Field::Other;
            if ((field_ == Field::Version && version_) || (field_ == Field::Url && url_)) return false;
        }
        return true;
    }

private:
    enum class Field { Version, Url, Other };

    // Depths: 1 inside the document object, 2 inside a record, 3 and more inside an ignored value.
    int depth_ = 0;
    int skip_depth_ = 0;  // depth of the ignored container being skipped, 0 when none
    bool array_record_ = false;
    int array_items_ = 0;
    Field field_ = Field::Other;
    std::string product_;
    std::optional<std::string> version_;
    std::optional<std::string> url_;

    bool skipping() const { return skip_depth_ != 0; }

    bool scalar(const std::string* text) {
        if (skipping()) return true;
        if (depth_ != 2) return false;  // a bare value as the document or as a product's record
        if (array_record_) {
            if (!text || array_items_ == 2) return false;
            (array_items_++ == 0 ? version_ : url_) = *text;
            return true;
        }
        if (field_ == Field::Other) return true;
        if (!text) return false;
        (field_ == Field::Version ? version_ : url_) = *text;
        return true;
    }

    bool open(bool is_array) {
        ++depth_;
        if (skipping()) return true;
        if (depth_ == 1) return !is_array;
        if (depth_ == 2) {
            array_record_ = is_array;
            array_items_ = 0;
            version_.reset();
            url_.reset();
            return true;
        }
        if (array_record_ || field_ != Field::Other) return false;  // "version" or "url" not a string
        skip_depth_ = depth_;
        return true;
    }

    bool close() {
        if (skipping()) {
            if (depth_ == skip_depth_) skip_depth_ = 0;
            --depth_;
            return true;
        }
        if (depth_ == 2) {
            if (array_record_ && array_items_ != 2) return false;
            if (!version_ || !url_) return false;
            records[product_] = Latest{*version_, *url_};
        }
        --depth_;
        return true;
    }
};

}  // namespace

std::optional<std::map<std::string, Latest>> parse_update_document(std::string_view body) {
    DocumentReader reader;
    try {
        if (!json::sax_parse(body, &reader)) return std::nullopt;
    } catch (const json::exception&) {
        return std::nullopt;
    }
    return std::move(reader.records);
}

json to_json(const Latest& latest) { return json{{"version", latest.version}, {"url", latest.url}}; }

}  // namespace torvo::update
