/*
 * Shows the profile button with a photo served by a small local web server, and checks both the
 * pixels drawn and the number of requests made. The stored profile carries the address, the shell
 * is built from it, and the photo loader fetches in the background. Tests therefore wait for the
 * loader's state to change before they look at the button.
 */
#include "await.h"
#include "models/user_profile.h"
#include "navigation/navigator.h"
#include "screens/settings/settings_screen.h"
#include "services/storage_service.h"
#include "settings_fixture.h"
#include "state/vorez_controller.h"
#include "test_http_server.h"
#include "widgets/profile_avatar_button/avatar_photo_loader.h"
#include "widgets/profile_avatar_button/profile_avatar_button.h"

#include <QBuffer>
#include <QImage>

using namespace Qt::StringLiterals;

namespace {

class ProfileAvatarTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        photos = std::make_unique<TestHttpServer>();
        // One path serves a picture, a plain 120 by 120 red square encoded as PNG in memory. Other
        // paths get a 404, which is how a test makes a photo fail.
        photos->setHandler([](const RecordedRequest &request, QHttpServerResponder &&responder) {
            if (request.path != u"/me.png") {
                responder.write(QHttpServerResponder::StatusCode::NotFound);
                return;
            }
            QImage image(120, 120, QImage::Format_RGB32);
            image.fill(QColor(200, 0, 0));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            responder.write(bytes, QByteArrayLiteral("image/png"));
        });
    }
    void TearDown() override
    {
        // The server goes first, in the reverse order of the set-up.
        photos.reset();
        SettingsFixture::TearDown();
    }
    // A signed-in user whose profile holds the photo address.
    ProfileAvatarButton *showWithPhoto(const QString &photo, const QString &name = u"deep work fan"_s)
    {
        const QString email = signIn();
        UserProfile profile;
        profile.id = u"u1"_s;
        profile.email = email;
        profile.name = name;
        profile.avatarUrl = photo;
        profile.isOnboarded = true;
        // The order matters: storage is opened, the profile and the finished onboarding are saved,
        // and then the controller starts, so it finds them in place.
        awaitOrFail(StorageService::instance().init());
        awaitOrFail(StorageService::instance().saveUserProfile(profile.toJson()));
        awaitOrFail(StorageService::instance().setOnboardingCompleted(true));
        awaitOrFail(controller().init());
        drain();
        showRootShell();
        settleAll();
        return navigator->findChild<ProfileAvatarButton *>(u"profile_avatar_button"_s);
    }
    // Renders the widget and reads one pixel, 8 above the middle. The initials test expects the
    // bare circle colour there, so the point must not land on a letter.
    static QColor centre(QWidget *widget)
    {
        const QImage picture = widget->grab().toImage();
        return picture.pixelColor(picture.width() / 2, picture.height() / 2 - 8);
    }

    std::unique_ptr<TestHttpServer> photos;
};

TEST_F(ProfileAvatarTest, APhotoShowsOnceLoaded)
{
    const QString photo = photos->url(u"/me.png"_s).toString();
    // The stored address has spaces on both sides. The identity must hold it trimmed, or the
    // loader would be asked for a different key than the one polled below.
    ProfileAvatarButton *button = showWithPhoto(u"  "_s + photo + u" "_s);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->identity().photo, photo);
    // Asking the loader again is used as a way to read the state. The count of one request at the
    // end shows that polling starts no further download.
    ASSERT_TRUE(
        waitUntil([&] { return AvatarPhotoLoader::instance().request(photo) != AvatarPhotoLoader::State::loading; }));
    settleAll();
    EXPECT_EQ(centre(button), QColor(200, 0, 0));
    EXPECT_EQ(photos->requests().size(), 1);
}

TEST_F(ProfileAvatarTest, AFailedOrLocalPhotoFallsBackToInitialsWithoutAnotherTry)
{
    const QString missing = photos->url(u"/gone.png"_s).toString();
    ProfileAvatarButton *button = showWithPhoto(missing);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return AvatarPhotoLoader::instance().request(missing) == AvatarPhotoLoader::State::failed; }));
    settleAll();
    // The blue initials circle.
    EXPECT_EQ(centre(button), QColor::fromRgba(0xFF0066FF));
    // A forced repaint makes the button look for its photo again; the remembered failure has to
    // answer it without going back to the server.
    button->update();
    settleAll();
    // Opening the settings draws the larger avatar from the same address: still one request.
    button->click();
    settleAll();
    EXPECT_NE(qobject_cast<SettingsScreen *>(navigator->topRoute()->content()), nullptr);
    EXPECT_EQ(photos->requests().size(), 1);
}

} // namespace
