#pragma once
// Collects the commands of one camera pass during the visit and executes them in render().
//
// Queue order of a pass: global Z < 0 (stable by Z), opaque 3D (submission order), transparent 3D
// (far first, stable), global Z == 0 (submission order), global Z > 0 (stable by Z). Drawing into a
// frame buffer that keeps colour, the opaque 3D queue draws each run of mesh commands that draw
// alike but for their transforms and their shading values (MeshCommand::drawsLikeButShading)
// grouped by those values, in submission order within a group: the fragment stage's values
// change once per group instead of at nearly every draw, and opaque draws whose depths differ
// make the same picture in any order. 2D queues run
// with depth test and write off, blending on and no face culling; opaque 3D with depth test and
// write on and blending off; transparent 3D with depth test on, write off, blending on. A mesh
// command binds its material's render state over that; the commands after it get the queue's state
// back. render() ends in the frame buffer that was bound when it began.
//
// While 2D-only is set, addCommand puts every command into the global-Z queue of its Z whatever
// it is (the flag is read when the command is added, not when it runs). While opaque-3D-only is
// set, addCommand drops every command that would not go to the opaque 3D queue: a pass that draws
// the scene into a target of its own (a shadow map) takes the opaque 3D geometry and nothing else
// reaches the frame from it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "base/Color.h"
#include "renderer/RenderCommand.h"
#include "renderer/VertexTypes.h"

namespace fw {

class QuadCommand;

class Renderer {
public:
    Renderer();
    ~Renderer();

    // The process's renderer (the Director's). Created on first use; needs a GL context to render.
    static Renderer* getInstance();

    // Adds to the queue of the innermost pushed group (the main queue when none).
    void addCommand(RenderCommand* command);
    void addCommand(RenderCommand* command, int renderQueueID);
    // Adds a command the renderer owns until the end of the next render().
    void addTransientCommand(std::unique_ptr<RenderCommand> command);
    // True while the command waits in a queue for the next render(). A node visited again before
    // that (a capture into a render texture visits the same nodes once more in the frame) must
    // leave the queued command and its data alone and queue another one for the new draw.
    bool isQueued(const RenderCommand* command) const { return command->_queuedIn == this; }
    // For a node's later draws before one render, kept from frame to frame: the first entry of
    // pool (a std::list, whose entries stay where they are and which takes no heap while empty)
    // whose command, commandOf(entry), is not queued, or a new entry at its end when every one is.
    template <typename Pool, typename CommandOf>
    typename Pool::value_type& firstUnqueued(Pool& pool, CommandOf commandOf) const {
        for (auto& entry : pool) {
            if (!isQueued(&commandOf(entry))) return entry;
        }
        return pool.emplace_back();
    }
    void pushGroup(int renderQueueID);
    void popGroup();
    int createRenderQueue();

    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }
    // Clears colour (clear colour), depth (1) and stencil (0) of the bound framebuffer.
    void clear();
    // Executes and empties every queue, starting from the main one.
    void render();

    void set2DOnly(bool value) { _is2DOnly = value; }
    bool is2DOnly() const { return _is2DOnly; }
    void setOpaque3DOnly(bool value) { _isOpaque3DOnly = value; }
    bool isOpaque3DOnly() const { return _isOpaque3DOnly; }

    void addDrawnBatches(size_t number) { _drawnBatches += number; }
    void addDrawnVertices(size_t number) { _drawnVertices += number; }
    size_t getDrawnBatches() const { return _drawnBatches; }
    size_t getDrawnVertices() const { return _drawnVertices; }
    void clearDrawStats() { _drawnBatches = _drawnVertices = 0; }
    // How many times render() has run: what a visit queued runs in the render that follows it, so
    // values read during one visit stay valid until this moves on.
    unsigned long long getRenderCount() const { return _renderCount; }
    // Forgets the GL buffers (their context is going away); they are made again on next use.
    void releaseGLObjects();

private:
    friend class RenderCommand;

    enum Bucket { GLOBALZ_NEG = 0, OPAQUE_3D, TRANSPARENT_3D, GLOBALZ_ZERO, GLOBALZ_POS, BUCKET_COUNT };
    struct RenderQueue {
        std::vector<RenderCommand*> buckets[BUCKET_COUNT];
        void clear() {
            for (auto& b : buckets) b.clear();
        }
    };

    // Empties every queue and frees the transient commands; the commands no longer count as queued.
    void forgetQueuedCommands();
    // A queued command is being freed before the render its frame waits for (a visit that no render
    // followed, and its nodes freed since): that frame can no longer be drawn, so it is dropped whole.
    void dropQueuedFrame();
    void visitQueue(int queueID);
    void setBucketState(Bucket bucket);
    // Draws the run of quad commands starting at index; returns the index after the run.
    size_t drawQuadRun(const std::vector<RenderCommand*>& commands, size_t index);
    void executeCustom(RenderCommand* command);
    void executeMesh(RenderCommand* command);
    // Groups the run of opaque mesh commands starting at index by their shading values; returns
    // the index after the run.
    size_t groupRunByShading(std::vector<RenderCommand*>& commands, size_t index);

    std::vector<RenderQueue> _queues;
    std::vector<int> _groupStack;
    std::vector<std::unique_ptr<RenderCommand>> _transientCommands;
    // visitQueue's copies of the bucket it runs, one per nesting depth; a deque so that a nested
    // visit adding a copy leaves the outer ones where they are.
    std::deque<std::vector<RenderCommand*>> _visitCopies;
    std::vector<std::pair<unsigned long long, RenderCommand*>> _shadingOrder;  // groupRunByShading's
    size_t _visitDepth = 0;
    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool _is2DOnly = false;
    bool _isOpaque3DOnly = false;
    size_t _drawnBatches = 0;
    size_t _drawnVertices = 0;
    unsigned long long _renderCount = 0;

    std::vector<V3F_C4B_T2F_Quad> _quadBuffer;
    std::vector<uint32_t> _indices;
    unsigned int _vbo = 0;
    unsigned int _ibo = 0;
};

}  // namespace fw
