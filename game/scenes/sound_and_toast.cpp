#include "game/scenes/sound_and_toast.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/localization_font_modifier.h"
#include "game/presentation/message_manager.h"

namespace game {

void BuildSoundChannels(engine::Node& root) {
  // One channel per kind of sound, so that different kinds overlap and one kind cuts itself.
  auto& audio = root.AddChild("AudioManager").AddComponent<AudioManager>();
  engine::Node& channels = audio.node();
  auto channel = [&channels](const char* name) {
    return &channels.AddChild(name).AddComponent<engine::AudioSource>();
  };
  audio.BGMSource = channel("BGMSource");
  audio.EfxSound = channel("EfxSound");
  audio.RewardSource = channel("RewardSource");
  audio.ExpGemRewardSource = channel("ExpGemRewardSource");
  audio.PanelSource = channel("PanelSource");
  audio.MessageSource = channel("MessageSource");
  audio.GachaEfxSource = channel("GachaEfxSource");
  audio.OpponentRewardEfxSource = channel("OpponentRewardEfxSource");
  audio.PlayerEfxSource = channel("PlayerEfxSource");
  audio.OpponentEfxSource = channel("OpponentEfxSource");
}

void BuildMessageToast(engine::Node& root, engine::Node& canvas) {
  // The toast sits on the arena's floor between the fighters' feet and the fight buttons, where it
  // covers no bar, name or number of the fight.
  auto& messages = root.AddChild("MessageManager").AddComponent<MessageManager>();
  engine::Node& toast = canvas.AddChild("Message");
  toast.localPosition = {0, -225, 0};
  auto& toastImage = toast.AddComponent<engine::Image>("hud/toast");
  toastImage.width = 620;
  toastImage.height = 90;
  engine::Node& toastText = toast.AddChild("MessageText");
  messages.MessageText = &toastText.AddComponent<engine::Text>();
  messages.MessageText->fontSize = 34;
  messages.MessageText->maxWidth = 590;
  // A notice naming a file may need a second line for its folder.
  messages.MessageText->maxLines = 2;
  toastText.AddComponent<LocalizationFontModifier>();
  messages.Message = &toast;
}

}  // namespace game
