// A shadow-map bracket built from raw GL in custom commands, as game code builds it: an opaque
// begin command binds a depth-only frame buffer and loads another projection into the Director,
// the meshes between draw into it with the matrices of that moment, an end command restores frame
// buffer, viewport and matrices. The depth texture is then sampled through a shadow sampler.
#include <gtest/gtest.h>

#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "platform/3d/Scene3DSupport.h"

using namespace fw;
using fwtest::colorNear;
using fwtest::CommandNode;

namespace {

constexpr int kMapSize = 2048;

class ShadowMapTest : public fwtest::Scene3DTest {
protected:
    void TearDown() override {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (depthTexture) GL::deleteTexture(depthTexture);
        Scene3DTest::TearDown();
    }

    void createDepthTarget() {
        glGenTextures(1, &depthTexture);
        GL::bindTexture2D(depthTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, kMapSize, kMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        GL::bindTexture2D(0);
    }

    void onBegin() {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        if (!framebuffer) {
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
            status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        }
        previousFramebuffer = previous;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        Director* director = Director::getInstance();
        savedProjection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        savedModelView = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, lightViewProjection);
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, Mat4::IDENTITY);
        glViewport(0, 0, kMapSize, kMapSize);
    }

    void onEnd() {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
        Camera::applyDefaultViewport();
        Director* director = Director::getInstance();
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, savedProjection);
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, savedModelView);
    }

    // Draws the whole view white where the map's depth is at least 0.99 and black where nearer.
    void drawProbe(GLProgram* probe) {
        probe->use();
        GL::bindTexture2DN(4, depthTexture);
        probe->setUniformLocationWith1i(probe->getUniformLocation("u_shadowMap"), 4);
        probe->setUniformLocationWith1f(probe->getUniformLocation("u_reference"), 0.99f);
        const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, corners);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    }

    GLuint framebuffer = 0;
    GLuint depthTexture = 0;
    GLenum status = 0;
    GLint previousFramebuffer = 0;
    Mat4 lightViewProjection;
    Mat4 savedProjection;
    Mat4 savedModelView;
};

TEST_F(ShadowMapTest, MeshesBetweenBeginAndEndDrawIntoTheDepthMapWithItsProjection) {
    createDepthTarget();
    // The light looks down -z from (0, 0, 10) over x -1..7: the unit cube at the origin fills the
    // left eighth of the map (u 0..0.25) and its middle quarter in v.
    Mat4 lightView;
    Mat4::createLookAt(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0), &lightView);
    Mat4 lightProjection;
    Mat4::createOrthographicOffCenter(-1, 7, -4, 4, 0.1f, 20, &lightProjection);
    lightViewProjection = lightProjection * lightView;

    GLProgram* probe = fwtest::programFromFiles("shadow_probe.vsh", "shadow_probe.fsh");
    ASSERT_NE(probe, nullptr);
    probe->retain();
    add(CommandNode::create([this] { onBegin(); }, true));
    add(fwtest::spriteWith(fwtest::cubeMesh()));
    add(CommandNode::create([this] { onEnd(); }, true));
    add(CommandNode::create([this, probe] { drawProbe(probe); }, false))->setGlobalZOrder(1.0f);
    frame();

    EXPECT_EQ(status, static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    const Color4B shadowed(0, 0, 0, 255);
    const Color4B lit(255, 255, 255, 255);
    // Where the light's projection put the cube: below the reference depth.
    EXPECT_TRUE(colorNear(fwtest::pixelAt(view, kWidth / 8, kHeight / 2), shadowed));
    // Where the camera's own projection would have put it, and elsewhere: the cleared depth 1.
    EXPECT_TRUE(colorNear(fwtest::pixelAt(view, kWidth / 2, kHeight / 2), lit));
    EXPECT_TRUE(colorNear(fwtest::pixelAt(view, kWidth / 8, kHeight / 8), lit));
    // The second frame binds the frame buffer made in the first.
    const GLuint first = framebuffer;
    frame();
    EXPECT_EQ(framebuffer, first);
    EXPECT_TRUE(colorNear(fwtest::pixelAt(view, kWidth / 8, kHeight / 2), shadowed));
    scene->removeAllChildren();
    probe->release();
}

TEST_F(ShadowMapTest, RenderEndsInTheFrameBufferItBeganIn) {
    createDepthTarget();
    // Custom code that binds its frame buffer and never binds the old one again.
    add(CommandNode::create(
        [this] {
            if (!framebuffer) {
                glGenFramebuffers(1, &framebuffer);
                glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        },
        true));
    frame();
    GLint after = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, static_cast<GLint>(view->getDefaultFramebuffer()));
}

}  // namespace
