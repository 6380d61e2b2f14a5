// Grey-scale effect for the engine's built-in sprite vertex shader (GLSL ES 1.00): the map
// markers of puzzles that are not cleared yet. Texture and vertex colour are premultiplied;
// the luminance of a premultiplied colour is already premultiplied, so alpha stays as it is.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main() {
  vec4 c = texture2D(u_texture, v_texCoord) * v_color;
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  gl_FragColor = vec4(grey, grey, grey, c.a);
}
