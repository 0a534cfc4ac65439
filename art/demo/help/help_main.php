<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Pindrel Help</title>
<link rel="stylesheet" href="help.css">
</head>
<body>
<h1>Pindrel Help</h1>
<p>Pindrel makes lock-screen wallpapers. You put one screen-sized picture together from four
layers, look at it under the lock screen's clock, and save it to your photo album. From there you
set it as your lock screen.</p>

<figure>
<img src="pictures/layers.png" srcset="pictures/layers@2x.png 2x" width="320" height="240"
     alt="The four layers of a wallpaper: background, frame, photo and decorations">
<figcaption>A wallpaper, from the back: a background, a frame with a window, your photo in the
window, and decorations on top.</figcaption>
</figure>

<h2>The commands</h2>
<figure>
<img src="pictures/toolbar.png" srcset="pictures/toolbar@2x.png 2x" width="320" height="88"
     alt="The row of commands at the top of the screen and the row of workbenches at its foot">
<figcaption>The two rows of buttons, in the photo workbench: the top of the screen above, its
foot below.</figcaption>
</figure>
<p>The row at the foot of the screen chooses what you work on; the row at the top acts on it.</p>
<ul>
<li><strong>Background</strong>, <strong>Frame</strong> and <strong>Photo</strong> open their
workbench. The one you are in is shown in blue.</li>
<li><strong>Help</strong> opens this page, <strong>About</strong> tells you about Pindrel and how
to reach us.</li>
<li><strong>Preview</strong> shows the wallpaper as your lock screen will, <strong>Save</strong>
writes it to your photo album and <strong>More</strong> downloads more pictures.</li>
<li><strong>Stickers</strong>, in the photo workbench, adds a decoration.</li>
<li><strong>Browse</strong> opens what the workbench you are in chooses from: the grid of
backgrounds or of frames, or your photo library.</li>
</ul>

<h2>Backgrounds</h2>
<p>In the background workbench, swipe left or right to go through the backgrounds. The one that
comes to rest is the one chosen; your photo and frame stay on top, so you see the whole wallpaper
with each background.</p>
<p>To jump to a background, tap <strong>Browse</strong>: a grid of all of them opens, and a tap
on one chooses it.</p>

<h2>Frames</h2>
<p>A frame covers the screen and leaves a window open for your photo. In the frame workbench,
swipe to go through the frames, or tap <strong>Browse</strong> for the grid.</p>

<h2>Your photo</h2>
<ol>
<li>Open the photo workbench and tap <strong>Browse</strong> to pick a photo from your library.</li>
<li>The photo is fitted into the frame's window. Move it with one finger.</li>
<li>Zoom it with two fingers: pinch to make it smaller, spread them to make it larger.</li>
<li>Double-tap the photo to take it out again.</li>
</ol>
<p class="tip">Only the part of your photo inside the frame's window shows. Choose the frame first,
then place the photo in its window.</p>

<h2>Decorations</h2>
<p>Tap <strong>Stickers</strong> and choose a decoration. There are three kinds:</p>
<ul>
<li><strong>Notes</strong> carry your own text. Double-tap a note to write on it and to change the
colour and size of its text.</li>
<li><strong>Speech bubbles</strong> work the same way, for a few words coming from your photo.</li>
<li><strong>Stickers</strong> are pictures: hearts, stars, crowns and more.</li>
</ul>
<p>Drag a decoration to move it. Tap it to bring it to the front when decorations overlap.
Double-tap a sticker to remove it; double-tap a note or a bubble to edit it or remove it.</p>

<h2>Preview and save</h2>
<p><strong>Preview</strong> shows your wallpaper full screen under the lock screen's clock and date,
so you can see whether anything important hides behind them.</p>
<p><strong>Save</strong> writes the wallpaper, exactly the size of your screen, into the Pindrel
album of your photos. To use it, open it there and set it as your lock screen wallpaper.</p>

<h2>More pictures</h2>
<p><strong>More</strong> lists the packages of backgrounds, frames and decorations you can
download, each with its size. Tap one to download it; its pictures then appear in their
workbench and in the grid. Packages you already have are marked as installed.</p>
<p>Downloading needs a network connection. If a download is interrupted, nothing half-finished is
kept: try again when you are back online.</p>

<h2>About</h2>
<p><strong>About</strong> shows the version of Pindrel, lets you write to us and tells you about
our other applications.</p>
</body>
</html>
