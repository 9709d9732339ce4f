#pragma once
// A flip-book on an image: shows its frames in turn, wait_time each, holding the first
// frame of every cycle at least delay_time.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"

class SpriteAnim final : public Component {
public:
    const char* TypeName() const override { return "SpriteAnim"; }
    static void Reflect(FieldList<SpriteAnim>& f);

    void Start() override;
    void Update() override;
    /// Runs again from where it stopped, showing the first frame at once.
    void Play();
    /// Stops on the first frame.
    void Stop();

    std::vector<std::string> sprites;  // the frames' sprite names, in order
    float wait_time = 0.1f;            // seconds per frame
    float delay_time = 0.0f;           // seconds of extra hold on the first frame of a cycle
    bool play = true;
    bool radom = false;  // start from a random frame

private:
    void Show(int index);
    void Advance() {
        number = sprites.empty() ? 0 : (number + 1) % static_cast<int>(sprites.size());
    }

    Ref<eng::Image> frameImage;
    std::vector<std::shared_ptr<const eng::Sprite>> _frames;  // sprites, looked up once
    float timer = 0;
    float timerDelay = 0;
    int number = 0;  // the next frame to show
};
