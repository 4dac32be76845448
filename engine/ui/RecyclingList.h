// RecyclingList: a long list in a vertical ScrollView with only as many row objects as the
// viewport shows (plus two). The builder makes a row's widgets once; the binder fills a row for
// an index whenever the row comes into view or Refresh is called. Rows have a fixed height and
// are laid out top-down with `spacing` between them; the content is sized for all of them.
// Put it on the scroll view's object after the scroll view; Setup before the first frame or
// later. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace Engine::UI {

class ScrollView;

class RecyclingList final : public Engine::Component {
public:
    using Builder = std::function<void(Engine::GameObject& row)>;
    using Binder = std::function<void(Engine::GameObject& row, int index)>;

    // The scroll view gets a plain content (no layout group) that this list sizes.
    void Setup(ScrollView& view, float rowHeight, float spacing, Builder builder, Binder binder);
    int RowCount() const { return rowCount; }
    void SetRowCount(int count);
    // Binds every visible row again (the data behind them changed).
    void Refresh();
    // The row object showing `index`, or nullptr when it is not in view.
    Engine::GameObject* RowFor(int index) const;
    int FirstVisibleIndex() const { return first; }
    std::size_t PoolSize() const { return rows.size(); }

protected:
    void OnDestroy() override;

private:
    void OnScrolled(Vec2 position);
    void Place(bool rebindAll);

    ScrollView* view = nullptr;
    float rowHeight = 40;
    float spacing = 0;
    Builder builder;
    Binder binder;
    int rowCount = 0;
    int first = 0;
    bool placing = false;
    std::vector<Engine::GameObject*> rows;
    std::vector<int> boundIndex;
};

}  // namespace Engine::UI
