# The scene of bench_frame3d_floor built in Godot 3: CUBES cubes of side 0.3 (default 1,000) in
# rows of 32 on a ground, a sun casting shadows (one orthogonal split reaching as far as the
# player's "Shadow Distance": one shadow draw a cube, as the player's shadow map), LIGHTS point
# lights of range 3 (default 30) and the player's camera: its place, turn (Godot's Euler order is
# the player's), field of view, near and far planes, gliding by one fixed step of 1/60 s a frame
# as the player's does. project.godot asks for what the player draws: one shadow tap, Lambert
# diffuse and Blinn-Phong highlights, an 8-bit target without effect buffers.
# Frames are not paced (no vertical sync, no frame limit). At frame SKIP it prints the draw calls
# of a frame; SKIP + FRAMES frames in, the median and mean frame time of the last FRAMES frames,
# then it quits. scripts/measure-frame3d times the frames from outside instead (its probe closes
# Godot first).
extends Spatial

var cubes = 1000
var lights = 30
var skip = 60
var frames = 300
var frame = 0
var last = 0
var times = []
var elapsed = 0.0
var camera

func setting(name, fallback):
	var value = OS.get_environment(name)
	return int(value) if value != "" else fallback

func _ready():
	cubes = setting("CUBES", cubes)
	lights = setting("LIGHTS", lights)
	skip = setting("SKIP", skip)
	frames = setting("FRAMES", frames)
	Engine.target_fps = 0
	var cube_material = SpatialMaterial.new()
	cube_material.albedo_color = Color8(240, 140, 30)
	var cube_mesh = CubeMesh.new()
	cube_mesh.size = Vector3(0.3, 0.3, 0.3)
	cube_mesh.material = cube_material
	for i in range(cubes):
		var cube = MeshInstance.new()
		cube.mesh = cube_mesh
		cube.translation = Vector3((i % 32) * 0.6 - 9.3, 0.15, (i / 32) * 0.6 - 9.3)
		add_child(cube)
	var ground_material = SpatialMaterial.new()
	ground_material.albedo_color = Color8(70, 160, 70)
	var ground_mesh = PlaneMesh.new()
	ground_mesh.size = Vector2(20, 20)
	ground_mesh.material = ground_material
	var ground = MeshInstance.new()
	ground.mesh = ground_mesh
	add_child(ground)
	var sun = DirectionalLight.new()
	sun.rotation_degrees = Vector3(-50, 30, 0)
	sun.shadow_enabled = true
	sun.directional_shadow_mode = DirectionalLight.SHADOW_ORTHOGONAL
	sun.directional_shadow_max_distance = 30
	add_child(sun)
	for i in range(lights):
		var light = OmniLight.new()
		light.translation = Vector3((i % 6) * 3.6 - 9.0, 1.0, (i / 6) * 4.0 - 8.0)
		light.light_color = Color8(255, 120 + (i * 4) % 120, 60 + (i * 7) % 180)
		light.omni_range = 3.0
		add_child(light)
	var environment = Environment.new()
	environment.background_mode = Environment.BG_COLOR
	environment.background_color = Color8(135, 206, 235)
	environment.ambient_light_color = Color8(90, 90, 90)
	var world_environment = WorldEnvironment.new()
	world_environment.environment = environment
	add_child(world_environment)
	camera = Camera.new()
	camera.fov = 60
	camera.near = 0.02
	camera.far = 80
	camera.rotation_degrees = Vector3(-31.7, -150, 0)
	add_child(camera)
	place_camera()

# Sideways and closer over 20 s of fixed steps.
func place_camera():
	var t = min(elapsed, 20.0)
	camera.translation = Vector3(-12.0 + 0.1 * t, 16.0 - 0.05 * t, -21.0 + 0.1 * t)

func _process(_delta):
	elapsed += 1.0 / 60.0
	place_camera()
	var now = OS.get_ticks_usec()
	frame += 1
	if frame == skip:
		print("godot draws: %d" % Performance.get_monitor(Performance.RENDER_DRAW_CALLS_IN_FRAME))
	if frame > skip:
		times.append((now - last) / 1000.0)
	last = now
	if times.size() == frames:
		var sum = 0.0
		for t in times:
			sum += t
		times.sort()
		print("godot frame: cubes %d frames %d median_ms %.3f mean_ms %.3f" % [cubes, frames, times[frames / 2], sum / frames])
		get_tree().quit()
