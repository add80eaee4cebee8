#include "games/views/word_recall/recall_pictures.h"

#include <QHash>

using namespace Qt::StringLiterals;

char16_t recallPictureGlyph(const QString &name)
{
    static const QHash<QString, char16_t> glyphs{
        {u"star"_s, 0xe838}, // star
        {u"heart"_s, 0xe87d}, // favorite
        {u"home"_s, 0xe88a}, // home
        {u"car"_s, 0xe531}, // directions_car
        {u"plane"_s, 0xe539}, // flight
        {u"bike"_s, 0xe52f}, // directions_bike
        {u"boat"_s, 0xe502}, // sailing
        {u"train"_s, 0xe570}, // train
        {u"sun"_s, 0xe430}, // wb_sunny
        {u"moon"_s, 0xef44}, // bedtime
        {u"cloud"_s, 0xe2bd}, // cloud
        {u"umbrella"_s, 0xeb3e}, // beach_access
        {u"tree"_s, 0xea63}, // park
        {u"flower"_s, 0xe545}, // local_florist
        {u"paw"_s, 0xe91d}, // pets
        {u"music"_s, 0xe405}, // music_note
        {u"camera"_s, 0xe412}, // photo_camera
        {u"phone"_s, 0xe0cd}, // phone
        {u"book"_s, 0xea19}, // menu_book
        {u"key"_s, 0xe0da}, // vpn_key
        {u"lock"_s, 0xe897}, // lock
        {u"bell"_s, 0xe7f4}, // notifications
        {u"gift"_s, 0xe8f6}, // card_giftcard
        {u"cake"_s, 0xe7e9}, // cake
        {u"coffee"_s, 0xe541}, // local_cafe
        {u"pizza"_s, 0xe552}, // local_pizza
        {u"cart"_s, 0xe8cc}, // shopping_cart
        {u"anchor"_s, 0xf1cd}, // anchor
        {u"rocket"_s, 0xeb9b}, // rocket_launch
        {u"bolt"_s, 0xea0b}, // bolt
        {u"fire"_s, 0xef55}, // local_fire_department
        {u"drop"_s, 0xe798}, // water_drop
        {u"leaf"_s, 0xea35}, // eco
        {u"globe"_s, 0xe80b}, // public
        {u"clock"_s, 0xe8b5}, // schedule
        {u"trophy"_s, 0xea23}, // emoji_events
        {u"flag"_s, 0xe153}, // flag
        {u"bulb"_s, 0xe0f0}, // lightbulb
        {u"headphones"_s, 0xf01f}, // headphones
        {u"ball"_s, 0xeb2f}, // sports_soccer
    };
    constexpr char16_t questionMark = 0xe887; // help
    return glyphs.value(name, questionMark);
}
