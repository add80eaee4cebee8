/*
 * Maps the back end's user object to a profile and back. Numbers without a readable value keep the
 * struct's defaults, and improvements and the creation time pass through a text form first, so
 * they need not arrive as strings. Writing puts out every field, with null for the optional ones
 * that hold nothing.
 */
#include "models/user_profile.h"

#include "models/instant_text.h"
#include "models/record_json.h"

namespace {

// A value's text form: text as it is, anything else as its JSON text.
QString profileTextForm(const Json &value)
{
    // Taking a string's content directly matters: its JSON text would carry quotes and escapes.
    return value.is_string() ? json::qstr(value.get<std::string>()) : json::dump(value);
}

int profileNumber(const Json &object, std::string_view key, int fallback)
{
    return record::readTruncatedInt(object, key).value_or(fallback);
}

} // namespace

UserProfile UserProfile::fromJson(const Json &object)
{
    UserProfile profile;
    profile.id = json::readString(object, "id");
    profile.email = json::readString(object, "email");
    profile.phoneNumber = json::readOptString(object, "phoneNumber");
    profile.name = json::readString(object, "name", profile.name);
    profile.avatarUrl = json::readOptString(object, "avatarUrl");
    // The fallback is the struct's own initial value, so an object without these keys reads as a
    // streak of 1 and 100 XP, and the defaults are kept in one place.
    profile.streakDays = profileNumber(object, "streakDays", profile.streakDays);
    profile.totalVorezMin = profileNumber(object, "totalVorezMin", profile.totalVorezMin);
    profile.totalXp = profileNumber(object, "totalXp", profile.totalXp);
    profile.xpSpent = profileNumber(object, "xpSpent", profile.xpSpent);
    profile.age = json::readOptString(object, "age");
    // Anything but an array leaves the list empty. Inside an array no entry is dropped: a number 3
    // is kept as the text "3".
    if (const Json *improvements = json::member(object, "improvements"); improvements && improvements->is_array()) {
        for (const Json &entry : *improvements)
            profile.improvements.append(profileTextForm(entry));
    }
    profile.isOnboarded = json::readBool(object, "isOnboarded");
    // The parser sees the text form of whatever kind was sent; when it yields nothing, createdAt
    // stays without a value.
    if (const Json *created = record::present(object, "createdAt"))
        profile.createdAt = parseInstantText(profileTextForm(*created));
    return profile;
}

Json UserProfile::toJson() const
{
    Json out = Json::object();
    out["id"] = json::str(id);
    out["email"] = json::str(email);
    out["phoneNumber"] = record::textOrNull(phoneNumber);
    out["name"] = json::str(name);
    out["avatarUrl"] = record::textOrNull(avatarUrl);
    out["streakDays"] = streakDays;
    out["totalVorezMin"] = totalVorezMin;
    out["totalXp"] = totalXp;
    out["xpSpent"] = xpSpent;
    out["age"] = record::textOrNull(age);
    out["improvements"] = json::fromStringList(improvements);
    out["isOnboarded"] = isOnboarded;
    out["createdAt"] = createdAt ? Json(json::str(toInstantText(*createdAt))) : Json(nullptr);
    return out;
}
