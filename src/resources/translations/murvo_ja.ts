<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>フォーマルメール</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>ビジネスレター形式</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>カジュアルチャット</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>くだけた口語調</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>箇条書きメモ</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>要点を箇条書きに</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>AI コーディングアシスタントへの指示</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>英語に翻訳</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>自然で流暢な英訳</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>人名</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>ブランド / 製品</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>顧客 / 取引先</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>技術 / 専門</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>プロジェクト</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>録音中…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>入力中…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>処理中…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>エラー：</translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>サイレント入力</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>開く </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>終了 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>アップデートを確認…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ ショートカット一時無効：</translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation>、対処する</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>マイク</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>録音に必要</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>アクセシビリティ</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>ショートカットと文字入力に必要</translation>
    </message>
    <message>
        <source>讀取輸入欄位與選取文字需要</source>
        <translation>入力欄と選択したテキストの読み取りに必要</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>画面収録</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>画面コンテキストに必要</translation>
    </message>
    <message>
        <source>部分功能需要設定</source>
        <translation>一部の機能は設定が必要です</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>設定を開く</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>過去1年間で %1 文字</translation>
    </message>
    <message>
        <source>字</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>使用なし</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>未ログイン</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>ログイン済み</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo ユーザー</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>ログイン状態を管理します</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>v%1 をダウンロード中…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>新しいバージョンをダウンロード中…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ 再起動して v%1 にアップデート</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ 再起動してアップデートを完了</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>再起動中…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>アップデートを確認中…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>アップデートの準備ができました</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1 の準備ができました。再起動するとアップデートが完了します。</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>インストールが完了しませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>アップデートをダウンロード中</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>アップデートを準備中…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1 をインストールする準備ができました。再起動すると完了します。</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>最新バージョンです</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2 は最新のバージョンです。</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>アップデートを確認できません</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>アップデートを完了できません</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>新しいバージョン v%1 の準備ができました</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>新しいバージョンの準備ができました</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>ダウンロード後、コンピュータから離れている間に自動で再起動します</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>再起動するとアップデートが完了します（数秒で終わります）</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>今すぐ再起動</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>新しいバージョンがあります</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>アップデートを準備中⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>新しいバージョンの準備ができました。再起動するとアップデートが完了します</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>バージョン %1 はサポートが終了しました。Murvo Voice を引き続き使うには %2 にアップデートしてください。</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>ユーザー</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>ログイン / 登録</translation>
    </message>
    <message>
        <source>你的工具</source>
        <translation>あなたのツール</translation>
    </message>
    <message>
        <source>今天想做什麼？</source>
        <translation>今日は何をしますか？</translation>
    </message>
    <message>
        <source>你說的需求，會出現在這裡。</source>
        <translation>話した内容がここに表示されます。</translation>
    </message>
    <message>
        <source># 產品週會</source>
        <translation># 製品週次会議</translation>
    </message>
    <message>
        <source>小禾</source>
        <translation>ハナ</translation>
    </message>
    <message>
        <source>明天的會議時間有變嗎？</source>
        <translation>明日の会議の時間は変わりましたか？</translation>
    </message>
    <message>
        <source>我也想知道，要準備什麼資料？</source>
        <translation>私も知りたいです。何を準備すればいいですか？</translation>
    </message>
    <message>
        <source>傳訊息到 #產品週會</source>
        <translation>#製品週次会議 にメッセージを送信</translation>
    </message>
    <message>
        <source>呃明天三點那個會…改四點好了，然後報表記得帶</source>
        <translation>えっと明日の三時の会議…四時にしよう、あとレポート持ってきて</translation>
    </message>
    <message>
        <source>明天下午三點的會議改到四點，記得帶第三季報表。</source>
        <translation>明日15時の会議は16時に変更です。第3四半期のレポートを持参してください。</translation>
    </message>
    <message>
        <source>呃幫我做個作品集首頁…用 Next.js，然後簡潔一點</source>
        <translation>えっとポートフォリオのトップページ作って…Next.js で、シンプルな感じで</translation>
    </message>
    <message>
        <source>幫我做一個作品集首頁，使用 Next.js，風格簡潔。</source>
        <translation>Next.js でシンプルなポートフォリオのトップページを作ってください。</translation>
    </message>
    <message>
        <source>已插入</source>
        <translation>挿入しました</translation>
    </message>
    <message>
        <source>潤飾中</source>
        <translation>仕上げ中</translation>
    </message>
    <message>
        <source>聆聽中</source>
        <translation>聞き取り中</translation>
    </message>
    <message>
        <source>開啟權限後，在這裡試按。</source>
        <translation>権限をオンにしたら、ここで試してください。</translation>
    </message>
    <message>
        <source>已收到按鍵</source>
        <translation>キーを受け取りました</translation>
    </message>
    <message>
        <source>按下新的快捷鍵，這裡會跟著變。</source>
        <translation>新しいショートカットを押すと、ここに反映されます。</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>今日</translation>
    </message>
    <message>
        <source>昨天</source>
        <translation>昨日</translation>
    </message>
    <message>
        <source>%1秒・%2字</source>
        <translation>%1秒・%2文字</translation>
    </message>
    <message>
        <source>找不到「%1」</source>
        <translation>「%1」は見つかりません</translation>
    </message>
    <message>
        <source>快捷鍵防護</source>
        <translation>ホットキー保護</translation>
    </message>
    <message>
        <source>安全輸入警示</source>
        <translation>セキュア入力の警告</translation>
    </message>
    <message>
        <source>通知設定</source>
        <translation>通知設定</translation>
    </message>
    <message>
        <source>錄製快捷鍵</source>
        <translation>ショートカットを記録</translation>
    </message>
    <message>
        <source>按一下開始、再按一下結束；按住說話，放開就出字</source>
        <translation>1回押して開始、もう1回押して終了。押したまま話して離すと文字になります</translation>
    </message>
    <message>
        <source>錄製中⋯</source>
        <translation>記録中⋯</translation>
    </message>
    <message>
        <source>早安</source>
        <translation>おはようございます</translation>
    </message>
    <message>
        <source>午安</source>
        <translation>こんにちは</translation>
    </message>
    <message>
        <source>晚安</source>
        <translation>こんばんは</translation>
    </message>
    <message>
        <source>早安，%1</source>
        <translation>おはようございます、%1 さん</translation>
    </message>
    <message>
        <source>午安，%1</source>
        <translation>こんにちは、%1 さん</translation>
    </message>
    <message>
        <source>晚安，%1</source>
        <translation>こんばんは、%1 さん</translation>
    </message>
    <message>
        <source>按一下</source>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>開始和停止口述，或按住說話、放開出字</source>
        <translation>を押して口述を開始・停止、または長押しで話して離すと入力</translation>
    </message>
    <message>
        <source>使用統計</source>
        <translation>使用状況</translation>
    </message>
    <message>
        <source>使用活動</source>
        <translation>アクティビティ</translation>
    </message>
    <message>
        <source>總口述時間</source>
        <translation>総口述時間</translation>
    </message>
    <message>
        <source>口述字數</source>
        <translation>口述文字数</translation>
    </message>
    <message>
        <source>節省時間</source>
        <translation>節約時間</translation>
    </message>
    <message>
        <source>平均口述速度</source>
        <translation>平均口述速度</translation>
    </message>
    <message>
        <source>統計自 %1 起算</source>
        <translation>%1 から集計</translation>
    </message>
    <message>
        <source>選擇能夠捕捉您聲音的麥克風。如果音量條沒有移動，請嘗試其他麥克風。</source>
        <translation>声を拾えるマイクを選んでください。レベルバーが動かない場合は、別のマイクをお試しください。</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>自動検出</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>授予權限</source>
        <translation>許可する</translation>
    </message>
    <message>
        <source>傳送匿名使用資料</source>
        <translation>匿名の使用データを送信</translation>
    </message>
    <message>
        <source>預設開啟。啟動時與每天約一次，傳送隨機裝置碼與 App 版本給 </source>
        <translation>デフォルトでオン。起動時と1日に約1回、ランダムなデバイスコードとアプリのバージョンを </translation>
    </message>
    <message>
        <source>，只用來計算安裝數；不含帳號、用量或口述內容。可隨時關閉。</source>
        <translation> に送信します。インストール数の集計にのみ使い、アカウント、使用量、口述内容は含みません。いつでもオフにできます。</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>調整快捷鍵、麥克風與語音輸入的方式</source>
        <translation>ショートカット、マイク、音声入力の方法を調整します</translation>
    </message>
    <message>
        <source>按鍵</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>錄音中切換模式快捷鍵</source>
        <translation>録音中のモード切替キー</translation>
    </message>
    <message>
        <source>搭配數字鍵 1–9 切到對應模式，搭配 A 鍵回到自動配對</source>
        <translation>数字キー 1–9 と組み合わせて対応するモードへ、A キーで自動マッチングに戻ります</translation>
    </message>
    <message>
        <source>語言與輸入</source>
        <translation>言語と入力</translation>
    </message>
    <message>
        <source>辨識語言</source>
        <translation>認識言語</translation>
    </message>
    <message>
        <source>影響語音辨識與文字潤飾</source>
        <translation>音声認識とテキストの仕上げに影響します</translation>
    </message>
    <message>
        <source>選擇語音輸入使用的麥克風</source>
        <translation>音声入力に使うマイクを選びます</translation>
    </message>
    <message>
        <source>螢幕上下文</source>
        <translation>画面コンテキスト</translation>
    </message>
    <message>
        <source>錄音時擷取螢幕文字，幫助 AI 理解你在討論什麼</source>
        <translation>録音中に画面の文字を取得し、AI が話題を理解できるようにします</translation>
    </message>
    <message>
        <source>麥克風待命</source>
        <translation>マイク待機</translation>
    </message>
    <message>
        <source>按快捷鍵前的聲音也收得到，第一個字不漏</source>
        <translation>ショートカットを押す前の音も拾い、最初の一語を逃しません</translation>
    </message>
    <message>
        <source>提示音效</source>
        <translation>効果音</translation>
    </message>
    <message>
        <source>語音輸入開始和結束時播放提示音</source>
        <translation>音声入力の開始時と終了時に効果音を鳴らします</translation>
    </message>
    <message>
        <source>語音輸入時系統音量</source>
        <translation>音声入力中のシステム音量</translation>
    </message>
    <message>
        <source>主題</source>
        <translation>テーマ</translation>
    </message>
    <message>
        <source>錄音膠囊</source>
        <translation>録音カプセル</translation>
    </message>
    <message>
        <source>常駐顯示麥克風名稱</source>
        <translation>マイク名を常に表示</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前麥克風</source>
        <translation>録音中、カプセルの上に現在のマイクを常に表示します</translation>
    </message>
    <message>
        <source>常駐顯示模式名稱</source>
        <translation>モード名を常に表示</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前模式，可點擊切換</source>
        <translation>録音中、カプセルの上に現在のモードを常に表示し、クリックで切り替えられます</translation>
    </message>
    <message>
        <source>系統</source>
        <translation>システム</translation>
    </message>
    <message>
        <source>登入時啟動</source>
        <translation>ログイン時に起動</translation>
    </message>
    <message>
        <source>開機後自動在背景啟動 Murvo Voice</source>
        <translation>ログイン後に Murvo Voice をバックグラウンドで自動起動します</translation>
    </message>
    <message>
        <source>歷史紀錄</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>紀錄保存在本機</source>
        <translation>記録はこのコンピュータに保存されます</translation>
    </message>
    <message>
        <source>清除全部</source>
        <translation>すべて消去</translation>
    </message>
    <message>
        <source>搜尋紀錄…</source>
        <translation>履歴を検索…</translation>
    </message>
    <message>
        <source>嘗試其他關鍵字</source>
        <translation>別のキーワードをお試しください</translation>
    </message>
    <message>
        <source>尚無紀錄</source>
        <translation>履歴はまだありません</translation>
    </message>
    <message>
        <source>口述紀錄會顯示在這裡</source>
        <translation>音声入力の記録がここに表示されます</translation>
    </message>
    <message>
        <source>確定要清除所有歷史紀錄？</source>
        <translation>すべての履歴を消去しますか？</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>保留 30 天</source>
        <translation>30日間保存</translation>
    </message>
    <message>
        <source>保留 60 天</source>
        <translation>60日間保存</translation>
    </message>
    <message>
        <source>保留 90 天</source>
        <translation>90日間保存</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>已複製</source>
        <translation>コピーしました</translation>
    </message>
    <message>
        <source>終端機</source>
        <translation>ターミナル</translation>
    </message>
    <message>
        <source>← 打開這個</source>
        <translation>← これをオン</translation>
    </message>
    <message>
        <source>測試快捷鍵・1／2</source>
        <translation>ホットキーのテスト・1／2</translation>
    </message>
    <message>
        <source>測試快捷鍵・2／2</source>
        <translation>ホットキーのテスト・2／2</translation>
    </message>
    <message>
        <source>先開啟
輔助使用。</source>
        <translation>まず
アクセシビリティをオン。</translation>
    </message>
    <message>
        <source>按一下 %1，
試試看。</source>
        <translation>%1 を押して、
試してみよう。</translation>
    </message>
    <message>
        <source>收到了，
可以開始用了。</source>
        <translation>届きました。
もう使えます。</translation>
    </message>
    <message>
        <source>按下你想用的
新快捷鍵。</source>
        <translation>使いたい新しい
ホットキーを押して。</translation>
    </message>
    <message>
        <source>Murvo Voice 需要這個權限，才能收到快捷鍵，並把文字貼到游標位置。</source>
        <translation>Murvo Voice がホットキーを受け取り、カーソル位置に文字を貼り付けるにはこの権限が必要です。</translation>
    </message>
    <message>
        <source>Murvo Voice 要靠它讀取游標所在的欄位與選取的文字。</source>
        <translation>Murvo Voice はカーソル位置の入力欄と選択したテキストを読み取るために使います。</translation>
    </message>
    <message>
        <source>按下後，右邊會出現『聆聽中』，表示 Murvo Voice 收到了。</source>
        <translation>押すと右に「聞き取り中」が表示され、Murvo Voice が受け取ったことがわかります。</translation>
    </message>
    <message>
        <source>在任何 App 按一下 %1 開始說話，再按一下就出字。</source>
        <translation>どのアプリでも %1 を押して話し始め、もう一度押すと文字になります。</translation>
    </message>
    <message>
        <source>重新開啟登入</source>
        <translation>サインインを開き直す</translation>
    </message>
    <message>
        <source>使用 Google 繼續</source>
        <translation>Google で続ける</translation>
    </message>
    <message>
        <source>請在瀏覽器完成登入，再回到這裡。</source>
        <translation>ブラウザでサインインを済ませてから、ここに戻ってください。</translation>
    </message>
    <message>
        <source>只用 Google 驗證身分，不會存取你的文件或郵件。</source>
        <translation>Google は本人確認だけに使い、書類やメールにはアクセスしません。</translation>
    </message>
    <message>
        <source>沒聽到聲音，請再試一次。</source>
        <translation>声が聞こえませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>錄音沒有完成，請再試一次。</source>
        <translation>録音が完了しませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>連線未完成，請再試一次。</source>
        <translation>接続できませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>選擇工具</source>
        <translation>ツールを選ぶ</translation>
    </message>
    <message>
        <source>登入 Murvo</source>
        <translation>Murvo にサインイン</translation>
    </message>
    <message>
        <source>說出第一句</source>
        <translation>最初のひと言</translation>
    </message>
    <message>
        <source>更懂你的工作</source>
        <translation>あなたの仕事に合わせる</translation>
    </message>
    <message>
        <source>測試快捷鍵</source>
        <translation>ホットキーのテスト</translation>
    </message>
    <message>
        <source>開始體驗</source>
        <translation>はじめる</translation>
    </message>
    <message>
        <source>繼續</source>
        <translation>続ける</translation>
    </message>
    <message>
        <source>完成設定，啟用快捷鍵</source>
        <translation>設定を完了してホットキーを有効にする</translation>
    </message>
    <message>
        <source>字典</source>
        <translation>辞書</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>モード</translation>
    </message>
    <message>
        <source>畫面輔助</source>
        <translation>画面アシスト</translation>
    </message>
    <message>
        <source>加一次，之後每次都寫對</source>
        <translation>一度追加すれば、毎回正しく書けます</translation>
    </message>
    <message>
        <source>同一句話，換不同輸出</source>
        <translation>同じ一言を、違う形で出力</translation>
    </message>
    <message>
        <source>看見你螢幕上的字，再潤飾</source>
        <translation>画面上の文字を読んでから仕上げます</translation>
    </message>
    <message>
        <source>示例</source>
        <translation>例</translation>
    </message>
    <message>
        <source>你說</source>
        <translation>話した内容</translation>
    </message>
    <message>
        <source>寫出來</source>
        <translation>書き出し</translation>
    </message>
    <message>
        <source>重看示例</source>
        <translation>もう一度見る</translation>
    </message>
    <message>
        <source>「先修露瑪套件的登入，就是 use auth session 那段，再補測試，今天先不要上線。」</source>
        <translation>「まずルマキットのログイン、use auth session のところを直して、テストを足して、今日はリリースしないで。」</translation>
    </message>
    <message>
        <source>先修露瑪套件的登入，就是 use auth session 那段，再補上測試。今天暫不上線。</source>
        <translation>まずルマキットのログイン（use auth session の部分）を直し、テストを追加。今日はリリースしません。</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入，就是 useAuthSession 那段，再補上測試。今天暫不上線。</source>
        <translation>まず LumaKit のログイン（useAuthSession の部分）を直し、テストを追加。今日はリリースしません。</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入，就是 use auth session 那段，再補上測試。今天暫不上線。</source>
        <translation>まず LumaKit のログイン（use auth session の部分）を直し、テストを追加。今日はリリースしません。</translation>
    </message>
    <message>
        <source>畫面</source>
        <translation>画面</translation>
    </message>
    <message>
        <source>示意編輯器：lumakit 的 auth.ts</source>
        <translation>サンプルエディタ：lumakit の auth.ts</translation>
    </message>
    <message>
        <source>// LumaKit 登入狀態</source>
        <translation>// LumaKit のログイン状態</translation>
    </message>
    <message>
        <source>畫面輔助關閉中</source>
        <translation>画面アシストはオフです</translation>
    </message>
    <message>
        <source>關閉時，只聽得到聲音</source>
        <translation>オフのときは音声だけを聞き取ります</translation>
    </message>
    <message>
        <source>讀取畫面中…</source>
        <translation>画面を読み取り中…</translation>
    </message>
    <message>
        <source>從畫面讀到：</source>
        <translation>画面から読み取り：</translation>
    </message>
    <message>
        <source>開啟畫面輔助，再寫一次</source>
        <translation>画面アシストをオンにしてもう一度</translation>
    </message>
    <message>
        <source>我的字典</source>
        <translation>マイ辞書</translation>
    </message>
    <message>
        <source>%1 個詞</source>
        <translation>%1 語</translation>
    </message>
    <message>
        <source>建議加入</source>
        <translation>追加のおすすめ</translation>
    </message>
    <message>
        <source>剛加入</source>
        <translation>追加しました</translation>
    </message>
    <message>
        <source>「露瑪套件」寫錯了。把正確名稱加進字典：</source>
        <translation>「ルマキット」が間違っています。正しい名前を辞書に追加：</translation>
    </message>
    <message>
        <source>use auth session 不在字典裡？畫面輔助會從螢幕讀到它。</source>
        <translation>use auth session が辞書にない？画面アシストが画面から読み取ります。</translation>
    </message>
    <message>
        <source>把 LumaKit 加入字典</source>
        <translation>LumaKit を辞書に追加</translation>
    </message>
    <message>
        <source>你說（同一句）</source>
        <translation>話した内容（同じ一言）</translation>
    </message>
    <message>
        <source>「先修 LumaKit 的登入，就是 useAuthSession 那段，再補測試，今天先不要上線。」</source>
        <translation>「まず LumaKit のログイン、useAuthSession のところを直して、テストを足して、今日はリリースしないで。」</translation>
    </message>
    <message>
        <source>原文</source>
        <translation>そのまま</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>條列</source>
        <translation>箇条書き</translation>
    </message>
    <message>
        <source>．直接送出</source>
        <translation>．そのまま送信</translation>
    </message>
    <message>
        <source>．給國外同事</source>
        <translation>．海外の同僚へ</translation>
    </message>
    <message>
        <source>．交辦事項</source>
        <translation>．やること</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入（useAuthSession 那段），再補上測試。今天暫不上線。</source>
        <translation>まず LumaKit のログイン（useAuthSession の部分）を直し、テストを追加。今日はリリースしません。</translation>
    </message>
    <message>
        <source>Fix the LumaKit login in useAuthSession first, then add tests. No deploy today.</source>
        <translation>Fix the LumaKit login in useAuthSession first, then add tests. No deploy today.</translation>
    </message>
    <message>
        <source>• 修正 LumaKit 登入（useAuthSession）
• 補上測試
• 今天暫不上線</source>
        <translation>• LumaKit のログインを修正（useAuthSession）
• テストを追加
• 今日はリリースしない</translation>
    </message>
    <message>
        <source>點上方的「原文」看結果</source>
        <translation>上の「そのまま」を押して結果を見る</translation>
    </message>
    <message>
        <source>點上方的「英文」看結果</source>
        <translation>上の「英語」を押して結果を見る</translation>
    </message>
    <message>
        <source>點上方的「條列」看結果</source>
        <translation>上の「箇条書き」を押して結果を見る</translation>
    </message>
    <message>
        <source>送到 %1 的是這段</source>
        <translation>%1 に送られるのはこれ</translation>
    </message>
    <message>
        <source>重新辨識</source>
        <translation>再認識</translation>
    </message>
    <message>
        <source>為不同場景設定專屬的語氣、格式與用語</source>
        <translation>場面ごとに口調・書式・言葉遣いを設定</translation>
    </message>
    <message>
        <source>自訂模式</source>
        <translation>カスタムモード</translation>
    </message>
    <message>
        <source>依場景自訂你的語音輸入風格</source>
        <translation>場面に合わせて音声入力のスタイルをカスタマイズ</translation>
    </message>
    <message>
        <source>為不同 App 或情境設定專屬的語氣、格式與用語</source>
        <translation>アプリや場面ごとに口調・書式・言葉遣いを設定</translation>
    </message>
    <message>
        <source>搜尋模式…</source>
        <translation>モードを検索…</translation>
    </message>
    <message>
        <source>我的模式</source>
        <translation>マイモード</translation>
    </message>
    <message>
        <source>從模板快速開始</source>
        <translation>テンプレートからすばやく開始</translation>
    </message>
    <message>
        <source>從模板建立</source>
        <translation>テンプレートから作成</translation>
    </message>
    <message>
        <source>編輯</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>無効にする</translation>
    </message>
    <message>
        <source>啟用</source>
        <translation>有効にする</translation>
    </message>
    <message>
        <source>取消預設</source>
        <translation>デフォルトを解除</translation>
    </message>
    <message>
        <source>設為預設</source>
        <translation>デフォルトに設定</translation>
    </message>
    <message>
        <source>新增單字</source>
        <translation>単語を追加</translation>
    </message>
    <message>
        <source>加入專有名詞並分類，提升語音辨識準確度</source>
        <translation>固有名詞を追加して分類し、音声認識の精度を高めます</translation>
    </message>
    <message>
        <source>搜尋詞彙…</source>
        <translation>単語を検索…</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>すべて</translation>
    </message>
    <message>
        <source>未分類</source>
        <translation>未分類</translation>
    </message>
    <message>
        <source>新增分類</source>
        <translation>カテゴリを追加</translation>
    </message>
    <message>
        <source>編輯名稱</source>
        <translation>名前を編集</translation>
    </message>
    <message>
        <source>刪除分類</source>
        <translation>カテゴリを削除</translation>
    </message>
    <message>
        <source>分類</source>
        <translation>カテゴリ</translation>
    </message>
    <message>
        <source>刪除</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>暫停</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>名稱寫對</source>
        <translation>名前を正しく</translation>
    </message>
    <message>
        <source>換輸出形式</source>
        <translation>出力を切り替え</translation>
    </message>
    <message>
        <source>參考螢幕</source>
        <translation>画面を参照</translation>
    </message>
    <message>
        <source>讓專有名詞寫對。</source>
        <translation>固有名詞を正しく。</translation>
    </message>
    <message>
        <source>同一句話，換不同輸出。</source>
        <translation>同じひと言を、違う出力に。</translation>
    </message>
    <message>
        <source>看見你螢幕上的字再潤飾。</source>
        <translation>画面上の文字を見てから整えます。</translation>
    </message>
    <message>
        <source>常用的名稱加一次，之後每次都寫對。</source>
        <translation>よく使う名前を一度追加すれば、毎回正しく書けます。</translation>
    </message>
    <message>
        <source>原文、英文、條列，說完自動套用。</source>
        <translation>原文・英語・箇条書きを、話し終えたら自動で適用。</translation>
    </message>
    <message>
        <source>畫面上的名稱不必先加進字典也能寫對。</source>
        <translation>画面上の名前は辞書に追加しなくても正しく書けます。</translation>
    </message>
    <message>
        <source>完成後，到側欄「字典」加入第一個詞。</source>
        <translation>完了後、サイドバーの「辞書」で最初の単語を追加しましょう。</translation>
    </message>
    <message>
        <source>完成後，到側欄「模式」設定你的輸出方式。</source>
        <translation>完了後、サイドバーの「モード」で出力方法を設定しましょう。</translation>
    </message>
    <message>
        <source>可在設定中隨時關閉。</source>
        <translation>設定でいつでもオフにできます。</translation>
    </message>
    <message>
        <source>這就是你的
第一段 prompt。</source>
        <translation>これがあなたの
最初のプロンプト。</translation>
    </message>
    <message>
        <source>有什麼想改的？
直接說。</source>
        <translation>直したいことは？
そのまま話して。</translation>
    </message>
    <message>
        <source>例如：幫我做一個作品集首頁，用 Next.js，風格簡潔一點。</source>
        <translation>例：Next.js でポートフォリオのトップページを作って。シンプルなスタイルで。</translation>
    </message>
    <message>
        <source>也可以按 %1。</source>
        <translation>%1 を押してもOK。</translation>
    </message>
    <message>
        <source>正在聽。說完按膠囊右側的勾勾。</source>
        <translation>聞き取り中。話し終えたらカプセル右のチェックを押して。</translation>
    </message>
    <message>
        <source>正在把你的話整理成文字。</source>
        <translation>話した内容を文章に整えています。</translation>
    </message>
    <message>
        <source>下一步，把這個用法帶進你慣用的 AI 工具。</source>
        <translation>次は、この使い方をいつもの AI ツールで。</translation>
    </message>
    <message>
        <source>已保留辨識文字，這次未完成整理。</source>
        <translation>認識した文字を残しました。今回は整えられませんでした。</translation>
    </message>
    <message>
        <source>開始錄音</source>
        <translation>録音を開始</translation>
    </message>
    <message>
        <source>結束錄音</source>
        <translation>録音を終了</translation>
    </message>
    <message>
        <source>整理中</source>
        <translation>整えています</translation>
    </message>
    <message>
        <source>再試一次</source>
        <translation>もう一度</translation>
    </message>
    <message>
        <source>輔助使用已開啟</source>
        <translation>アクセシビリティはオン</translation>
    </message>
    <message>
        <source>快捷鍵正常</source>
        <translation>ホットキーは正常</translation>
    </message>
    <message>
        <source>等待按鍵⋯</source>
        <translation>キーを待っています⋯</translation>
    </message>
    <message>
        <source>按了 Fn 沒反應？</source>
        <translation>Fn を押しても反応しない？</translation>
    </message>
    <message>
        <source>換一個快捷鍵</source>
        <translation>別のホットキー</translation>
    </message>
    <message>
        <source>按下快捷鍵</source>
        <translation>ホットキーを押す</translation>
    </message>
    <message>
        <source>點一下可更換。</source>
        <translation>クリックで変更。</translation>
    </message>
    <message>
        <source>按下快捷鍵，
說完就寫好。</source>
        <translation>ホットキーを押して、
話し終えたら書けている。</translation>
    </message>
    <message>
        <source>口語自動整理成通順文字，直接放進游標位置。</source>
        <translation>話し言葉を自然な文章に整え、カーソル位置にそのまま入れます。</translation>
    </message>
    <message>
        <source>使用其他帳號</source>
        <translation>別のアカウントを使う</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>跳過</source>
        <translation>スキップ</translation>
    </message>
    <message>
        <source>讓 Murvo Voice，
更懂你的工作。</source>
        <translation>Murvo Voice を、
あなたの仕事に合わせて。</translation>
    </message>
    <message>
        <source>點一下，看見你的文字可以怎麼變。</source>
        <translation>クリックして、文章がどう変わるか見てみよう。</translation>
    </message>
    <message>
        <source>已啟用</source>
        <translation>有効</translation>
    </message>
    <message>
        <source>設定畫面輔助</source>
        <translation>画面アシストを設定</translation>
    </message>
    <message>
        <source>說說你正在做的東西，或下一個想加的功能。</source>
        <translation>作っているものや、次に加えたい機能を話してみて。</translation>
    </message>
    <message>
        <source>我用其他工具</source>
        <translation>ほかのツールを使う</translation>
    </message>
    <message>
        <source>開始設定</source>
        <translation>セットアップ</translation>
    </message>
    <message>
        <source>你在哪裡，
把想法做出來？</source>
        <translation>どこで
アイデアを形にしますか？</translation>
    </message>
    <message>
        <source>選一個你常用的工具，我們一起走過第一次。</source>
        <translation>よく使うツールを選んで、最初の一回を一緒に進めましょう。</translation>
    </message>
    <message>
        <source>Murvo Voice 跟著你的游標，在不同 App 都能用。</source>
        <translation>Murvo Voice はカーソルについていき、どのアプリでも使えます。</translation>
    </message>
    <message>
        <source>用 %1 開始</source>
        <translation>%1 ではじめる</translation>
    </message>
    <message>
        <source>保存錄音到歷史紀錄</source>
        <translation>録音を履歴に保存</translation>
    </message>
    <message>
        <source>可在歷史紀錄中播放錄音和重新辨識，每段約 2-3 MB</source>
        <translation>履歴で録音の再生と再認識ができます。1件あたり約 2〜3 MB</translation>
    </message>
    <message>
        <source>歷史紀錄保留</source>
        <translation>履歴の保存期間</translation>
    </message>
    <message>
        <source>超過期限的紀錄與錄音檔將在啟動時自動刪除</source>
        <translation>期限を過ぎた記録と録音は起動時に自動的に削除されます</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1 日</translation>
    </message>
    <message>
        <source>權限</source>
        <translation>アクセス権</translation>
    </message>
    <message>
        <source>輔助使用（文字插入）</source>
        <translation>アクセシビリティ（テキスト挿入）</translation>
    </message>
    <message>
        <source>螢幕錄製（螢幕上下文）</source>
        <translation>画面収録（画面コンテキスト）</translation>
    </message>
    <message>
        <source>無修飾鍵</source>
        <translation>修飾キーなし</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>移除 %1</source>
        <translation>%1 を削除</translation>
    </message>
    <message>
        <source>關閉視窗</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>選擇圖示</source>
        <translation>アイコンを選択</translation>
    </message>
    <message>
        <source>圖示 %1</source>
        <translation>アイコン %1</translation>
    </message>
    <message>
        <source>清除搜尋</source>
        <translation>検索をクリア</translation>
    </message>
    <message>
        <source>更多操作</source>
        <translation>その他の操作</translation>
    </message>
    <message>
        <source>新增 App</source>
        <translation>アプリを追加</translation>
    </message>
    <message>
        <source>新增 URL</source>
        <translation>URL を追加</translation>
    </message>
    <message>
        <source>播放進度</source>
        <translation>再生位置</translation>
    </message>
    <message>
        <source>還原預設</source>
        <translation>デフォルトに戻す</translation>
    </message>
    <message>
        <source>通知未開啟，收不到即刻警示</source>
        <translation>通知がオフのため、すぐに警告を受け取れません</translation>
    </message>
    <message>
        <source>其他 App 佔用安全輸入、快捷鍵失效時立即通知你</source>
        <translation>他のアプリがセキュア入力を占有してショートカットが効かなくなると、すぐに通知します</translation>
    </message>
    <message>
        <source>不調整</source>
        <translation>変更しない</translation>
    </message>
    <message>
        <source>維持原本的音量</source>
        <translation>元の音量のままにします</translation>
    </message>
    <message>
        <source>低音量</source>
        <translation>音量を下げる</translation>
    </message>
    <message>
        <source>錄音時把音量調低，結束後還原</source>
        <translation>録音中は音量を下げ、終了後に元に戻します</translation>
    </message>
    <message>
        <source>靜音</source>
        <translation>ミュート</translation>
    </message>
    <message>
        <source>錄音時靜音，結束後還原</source>
        <translation>録音中はミュートし、終了後に元に戻します</translation>
    </message>
    <message>
        <source>淺色</source>
        <translation>ライト</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>ダーク</translation>
    </message>
    <message>
        <source>確定要刪除「%1」？</source>
        <translation>「%1」を削除しますか？</translation>
    </message>
    <message>
        <source>新模式</source>
        <translation>新しいモード</translation>
    </message>
    <message>
        <source>模式名稱</source>
        <translation>モード名</translation>
    </message>
    <message>
        <source>輸入名稱…</source>
        <translation>名前を入力…</translation>
    </message>
    <message>
        <source>口說語言</source>
        <translation>話す言語</translation>
    </message>
    <message>
        <source>跟隨全域</source>
        <translation>全体設定に従う</translation>
    </message>
    <message>
        <source>輸出語言</source>
        <translation>出力言語</translation>
    </message>
    <message>
        <source>翻譯</source>
        <translation>翻訳</translation>
    </message>
    <message>
        <source>自訂指令</source>
        <translation>カスタム指示</translation>
    </message>
    <message>
        <source>App 綁定</source>
        <translation>アプリの割り当て</translation>
    </message>
    <message>
        <source>輸入詞彙</source>
        <translation>単語を入力</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>URL 綁定</source>
        <translation>URL の割り当て</translation>
    </message>
    <message>
        <source>例如 mail.google.com</source>
        <translation>例：mail.google.com</translation>
    </message>
    <message>
        <source>在指定 App 或指定網址使用時啟用（任一符合即可）</source>
        <translation>指定したアプリまたは URL で有効（どちらか一方で可）</translation>
    </message>
    <message>
        <source>在指定 App 中啟用（不限網址）</source>
        <translation>指定したアプリで有効（URL は問わない）</translation>
    </message>
    <message>
        <source>在任何瀏覽器開啟指定網址時啟用</source>
        <translation>どのブラウザでも指定した URL を開くと有効</translation>
    </message>
    <message>
        <source>設為預設模式</source>
        <translation>デフォルトモードにする</translation>
    </message>
    <message>
        <source>變更尚未儲存</source>
        <translation>変更はまだ保存されていません</translation>
    </message>
    <message>
        <source>模板預覽</source>
        <translation>テンプレートのプレビュー</translation>
    </message>
    <message>
        <source>語言</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>套用後可新增 App 綁定</source>
        <translation>適用後にアプリを割り当てられます</translation>
    </message>
    <message>
        <source>套用後可新增 URL 綁定</source>
        <translation>適用後に URL を割り当てられます</translation>
    </message>
    <message>
        <source>套用後可自由編輯所有設定</source>
        <translation>適用後はすべての設定を自由に編集できます</translation>
    </message>
    <message>
        <source>套用模板</source>
        <translation>テンプレートを適用</translation>
    </message>
    <message>
        <source>搜尋 App…</source>
        <translation>アプリを検索…</translation>
    </message>
    <message>
        <source>搜尋「%1」</source>
        <translation>「%1」を検索</translation>
    </message>
    <message>
        <source>分類讓詞彙更好管理</source>
        <translation>カテゴリで単語を整理できます</translation>
    </message>
    <message>
        <source>拖曳詞彙到此分類，或新增時選擇分類</source>
        <translation>単語をこのカテゴリにドラッグするか、追加時にカテゴリを選んでください</translation>
    </message>
    <message>
        <source>讓語音辨識認得你的專屬詞彙</source>
        <translation>音声認識にあなただけの言葉を覚えさせましょう</translation>
    </message>
    <message>
        <source>加入品牌名、人名、專業術語等，提升辨識準確度</source>
        <translation>ブランド名、人名、専門用語などを追加して認識精度を高めます</translation>
    </message>
    <message>
        <source>最新優先</source>
        <translation>新しい順</translation>
    </message>
    <message>
        <source>最舊優先</source>
        <translation>古い順</translation>
    </message>
    <message>
        <source>名稱 A → Z</source>
        <translation>名前 A → Z</translation>
    </message>
    <message>
        <source>名稱 Z → A</source>
        <translation>名前 Z → A</translation>
    </message>
    <message>
        <source>變更無法儲存，請再試一次</source>
        <translation>変更を保存できませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>字典裡已經有這個詞彙</source>
        <translation>この単語はすでに辞書にあります。</translation>
    </message>
    <message>
        <source>已經有這個名稱的分類</source>
        <translation>この名前のカテゴリはすでにあります。</translation>
    </message>
    <message>
        <source>使用系統預設麥克風</source>
        <translation>システムのデフォルトマイクを使用</translation>
    </message>
    <message>
        <source>裝置未連線</source>
        <translation>未接続</translation>
    </message>
    <message>
        <source>內建麥克風</source>
        <translation>内蔵マイク</translation>
    </message>
    <message>
        <source>藍牙麥克風</source>
        <translation>Bluetooth マイク</translation>
    </message>
    <message>
        <source>外部麥克風</source>
        <translation>外部マイク</translation>
    </message>
    <message>
        <source>正在登出…</source>
        <translation>ログアウト中…</translation>
    </message>
    <message>
        <source>仍要登出並捨棄 %1 項未傳送的變更？</source>
        <translation>送信されていない %1 件の変更を破棄してログアウトしますか？</translation>
    </message>
    <message>
        <source>這些變更無法傳送到 Murvo 服務，可能是目前沒有網路連線。登出會刪除這台電腦上的字典與模式，這些變更將會遺失。保持登入的話，變更會在連線恢復後自動上傳。</source>
        <translation>これらの変更を Murvo サービスに送信できませんでした。オフラインの可能性があります。ログアウトするとこのコンピュータの辞書とモードが削除され、これらの変更は失われます。ログインしたままにすると、接続が回復したときに自動でアップロードされます。</translation>
    </message>
    <message>
        <source>登出並捨棄變更</source>
        <translation>変更を破棄してログアウト</translation>
    </message>
    <message>
        <source>保持登入</source>
        <translation>ログインしたままにする</translation>
    </message>
    <message>
        <source>服務暫時無法使用（HTTP %1）</source>
        <translation>サービスが一時的に利用できません（HTTP %1）</translation>
    </message>
    <message>
        <source>服務拒絕了這個請求（HTTP %1）</source>
        <translation>サービスがこのリクエストを拒否しました（HTTP %1）</translation>
    </message>
    <message>
        <source>與服務的連線中斷</source>
        <translation>サービスとの接続が切れました</translation>
    </message>
    <message>
        <source>登入已過期，請重新登入</source>
        <translation>ログインの有効期限が切れました。もう一度ログインしてください</translation>
    </message>
    <message>
        <source>請求太頻繁，請稍後再試</source>
        <translation>リクエストが多すぎます。しばらくしてからお試しください</translation>
    </message>
    <message>
        <source>服務回覆無法解讀</source>
        <translation>サービスの応答を読み取れませんでした</translation>
    </message>
    <message>
        <source>無法連線到服務</source>
        <translation>サービスに接続できません</translation>
    </message>
    <message>
        <source>服務回應逾時</source>
        <translation>サービスの応答がタイムアウトしました</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>キャンセルしました</translation>
    </message>
    <message>
        <source>處理失敗</source>
        <translation>処理に失敗しました</translation>
    </message>
    <message>
        <source>處理未完成</source>
        <translation>処理が完了しませんでした</translation>
    </message>
    <message>
        <source>處理失敗，可重新處理錄音</source>
        <translation>処理に失敗しました。録音を再処理できます</translation>
    </message>
    <message>
        <source>重新處理失敗，已保留原本的文字</source>
        <translation>再処理に失敗しました。元のテキストを保持しています</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「%1」占用安全輸入，先結束它再試</source>
        <translation>⚠️ ショートカット一時無効：「%1」がセキュア入力を占有しています。終了してから再試行してください</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先結束瀏覽器再試</source>
        <translation>⚠️ ショートカット一時無効：バックグラウンドのアプリがセキュア入力を占有しています。ブラウザを終了してから再試行してください</translation>
    </message>
    <message>
        <source>回到自動配對</source>
        <translation>自動に戻す</translation>
    </message>
    <message>
        <source>沒有可用模式</source>
        <translation>使えるモードがありません</translation>
    </message>
    <message>
        <source>「%1」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復</source>
        <translation>「%1」がセキュアキーボード入力を使用中です。パスワード画面を閉じると元に戻ります</translation>
    </message>
    <message>
        <source>前往處理</source>
        <translation>対処する</translation>
    </message>
    <message>
        <source>· 手動</source>
        <translation>· 手動</translation>
    </message>
    <message>
        <source>處理中</source>
        <translation>処理中</translation>
    </message>
    <message>
        <source>完成並插入</source>
        <translation>完了して挿入</translation>
    </message>
    <message>
        <source>送出並插入</source>
        <translation>送信して挿入</translation>
    </message>
    <message>
        <source>改寫選取文字</source>
        <translation>選択テキストを書き換え</translation>
    </message>
    <message>
        <source>無模式</source>
        <translation>モードなし</translation>
    </message>
    <message>
        <source>輸入文字，按 Enter 送出</source>
        <translation>入力して Enter で送信</translation>
    </message>
    <message>
        <source>「%1」會讓這組按鍵在所有 App 都打不出字，請搭配 Ctrl、Alt 或 Super。F1〜F20 可以單按。</source>
        <translation>「%1」だけだと、どのアプリでもその文字が打てなくなります。Ctrl、Alt、Super と組み合わせてください。F1〜F20 は単独で使えます。</translation>
    </message>
    <message>
        <source>「%1」是複製、貼上等編輯快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。</source>
        <translation>「%1」はコピーや貼り付けなどの編集ショートカットです。録音キーにするとどのアプリでも使えなくなるため、別の組み合わせにしてください。</translation>
    </message>
    <message>
        <source>「%1」是結束、關閉、切換 App 等系統快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。</source>
        <translation>「%1」は終了・閉じる・アプリ切り替えなどのシステムショートカットです。録音キーにするとどのアプリでも使えなくなるため、別の組み合わせにしてください。</translation>
    </message>
    <message>
        <source>「%1」是錄音中切換模式的按鍵，設成錄音鍵後再按它只會切換模式、無法結束錄音。請換一組，或在「錄音中切換模式快捷鍵」改用其他修飾鍵。</source>
        <translation>「%1」は録音中にモードを切り替えるキーです。録音キーにすると、もう一度押してもモードが切り替わるだけで録音を終了できません。別の組み合わせにするか、「録音中のモード切替キー」で別の修飾キーを選んでください。</translation>
    </message>
    <message>
        <source>「%1」用到錄音中取消錄音的 Esc，設成錄音鍵後再按它會取消錄音而不是結束，請換一組。</source>
        <translation>「%1」には録音を取り消す Esc が含まれています。録音キーにすると、もう一度押したときに録音が終了せず取り消されてしまうため、別の組み合わせにしてください。</translation>
    </message>
    <message>
        <source>此按鍵是媒體功能鍵，使用時會同時觸發系統功能（如調整音量、亮度）。建議改用 F1〜F20 或其他組合。</source>
        <translation>このキーはメディアキーで、押すとシステム機能（音量・明るさなど）も動きます。F1〜F20 か別の組み合わせをおすすめします。</translation>
    </message>
    <message>
        <source>此快捷鍵與系統預設 %1 衝突</source>
        <translation>このショートカットはシステムの %1 と重複しています</translation>
    </message>
    <message>
        <source>這顆按鍵送出的是媒體鍵訊號（亮度／音量／播放），無法設為快捷鍵。請改用一般按鍵，或搭配 Ctrl／Alt／Super 等組合鍵。</source>
        <translation>このキーはメディアキー信号（明るさ・音量・再生）を送るため、ショートカットにできません。通常のキーを使うか、Ctrl・Alt・Super と組み合わせてください。</translation>
    </message>
    <message>
        <source>快捷鍵暫時失效</source>
        <translation>ショートカットが一時的に無効です</translation>
    </message>
    <message>
        <source>「%1」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復。點擊前往處理。</source>
        <translation>「%1」がセキュアキーボード入力を使用中です。パスワード画面を閉じると元に戻ります。クリックして対処します。</translation>
    </message>
    <message>
        <source>請把游標點離密碼欄，或重啟該 App。</source>
        <translation>パスワード欄の外をクリックするか、そのアプリを再起動してください。</translation>
    </message>
    <message>
        <source>登入視窗佔著安全鍵盤輸入，快捷鍵暫時失效。鎖定螢幕再解鎖即可恢復；還是不行就登出再登入。</source>
        <translation>ログイン画面がセキュアキーボード入力を占有しているため、ショートカットが一時無効です。画面をロックして解除すると戻ります。だめならログアウトして再ログインしてください。</translation>
    </message>
    <message>
        <source>佔用者已結束，系統殘留鎖，請鎖定螢幕再解鎖；還在就登出再登入。</source>
        <translation>占有していたアプリは終了しましたが、ロックが残っています。画面をロックして解除してください。残る場合はログアウトして再ログインしてください。</translation>
    </message>
    <message>
        <source>有 App 正在背景使用安全鍵盤輸入（系統無法正確指名）。依序試試：① 關掉 Chrome 等瀏覽器裡有密碼欄的分頁，或密碼管理器的填入框 ② 結束瀏覽器再重新打開 ③ 鎖定螢幕後重新解鎖。</source>
        <translation>バックグラウンドのアプリがセキュアキーボード入力を使用中です（システムでは特定できません）。順に試してください：① Chrome などのブラウザでパスワード欄のあるタブや、パスワードマネージャーの入力欄を閉じる ② ブラウザを終了して開き直す ③ 画面をロックして解除する。</translation>
    </message>
    <message>
        <source>另一個 App</source>
        <translation>別のアプリ</translation>
    </message>
    <message>
        <source>登入視窗</source>
        <translation>ログイン画面</translation>
    </message>
    <message>
        <source>系統殘留鎖</source>
        <translation>システムに残ったロック</translation>
    </message>
    <message>
        <source>選取文字超過 1000 字，無法改寫</source>
        <translation>選択テキストが 1000 文字を超えているため書き換えできません</translation>
    </message>
    <message>
        <source>改寫失敗，原文未變更</source>
        <translation>書き換えに失敗しました。元のテキストは変更されていません</translation>
    </message>
    <message>
        <source>伺服器尚未支援改寫，原文未變更</source>
        <translation>サーバーはまだ書き換えに対応していません。元のテキストは変更されていません</translation>
    </message>
    <message>
        <source>找不到可用的麥克風</source>
        <translation>使えるマイクが見つかりません</translation>
    </message>
    <message>
        <source>沒有聽到說話內容</source>
        <translation>話し声が聞き取れませんでした</translation>
    </message>
    <message>
        <source>講話有點小聲，靠近麥克風一點</source>
        <translation>声が少し小さいようです。マイクに近づいてください</translation>
    </message>
    <message>
        <source>麥克風中斷了，已保留錄到的內容</source>
        <translation>マイクが切断されました。録音した内容は保持されています</translation>
    </message>
    <message>
        <source>麥克風中斷了，沒有錄到可保留的內容</source>
        <translation>マイクが切断されました。保持できる録音はありません</translation>
    </message>
    <message>
        <source>請先登入</source>
        <translation>先にログインしてください</translation>
    </message>
    <message>
        <source>登入以使用語音輸入功能</source>
        <translation>音声入力を使うにはログインしてください</translation>
    </message>
    <message>
        <source>需要重新啟動</source>
        <translation>再起動が必要です</translation>
    </message>
    <message>
        <source>需要更新</source>
        <translation>アップデートが必要です</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>アップデート</translation>
    </message>
    <message>
        <source>需要輔助使用權限</source>
        <translation>アクセシビリティが必要です</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要此權限</source>
        <translation>ショートカットとテキスト挿入に必要です</translation>
    </message>
    <message>
        <source>已切換 App，文字已複製，不確定是否已貼上</source>
        <translation>アプリが切り替わりました。テキストはコピー済みですが、貼り付けられたかは不明です</translation>
    </message>
    <message>
        <source>已切換 App，文字已複製</source>
        <translation>アプリが切り替わりました。テキストはコピー済みです</translation>
    </message>
    <message>
        <source>錯誤：%1</source>
        <translation>エラー：%1</translation>
    </message>
    <message>
        <source>網路錯誤：%1</source>
        <translation>ネットワークエラー：%1</translation>
    </message>
    <message>
        <source>伺服器回傳空結果</source>
        <translation>サーバーから空の結果が返されました</translation>
    </message>
    <message>
        <source>露瑪套件</source>
        <translation>ルマキット</translation>
    </message>
    <message>
        <source>桌面　›　輔助使用介面（AT-SPI）</source>
        <translation>デスクトップ　›　アクセシビリティ（AT-SPI）</translation>
    </message>
    <message>
        <source>字/分</source>
        <translation>文字/分</translation>
    </message>
    <message>
        <source>首頁</source>
        <translation>ホーム</translation>
    </message>
    <message>
        <source>帳戶設定</source>
        <translation>アカウント設定</translation>
    </message>
    <message>
        <source>可以單按 F1〜F20 或右邊 Ctrl，或搭配 Ctrl、Alt、Super。</source>
        <translation>F1〜F20 や右 Ctrl は単独で、または Ctrl・Alt・Super と組み合わせて使えます。</translation>
    </message>
    <message>
        <source>可以單按 F1〜F20，或搭配 Ctrl、Alt、Super。</source>
        <translation>F1〜F20 は単独で、または Ctrl・Alt・Super と組み合わせて使えます。</translation>
    </message>
    <message>
        <source>需要麥克風才能錄音。在音效設定中確認麥克風已接上、沒有靜音。</source>
        <translation>録音にはマイクが必要です。サウンド設定で、マイクが接続されていてミュートされていないか確認してください。</translation>
    </message>
    <message>
        <source>需要麥克風才能錄音。請確認麥克風已接上，且在桌面的音效設定中沒有靜音，再試一次。</source>
        <translation>録音にはマイクが必要です。マイクが接続され、デスクトップのサウンド設定でミュートされていないか確認してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>開啟音效設定</source>
        <translation>サウンド設定を開く</translation>
    </message>
    <message>
        <source>開啟輔助使用介面</source>
        <translation>アクセシビリティをオンにする</translation>
    </message>
    <message>
        <source>按下按鈕會開啟桌面的輔助使用介面，開啟後會自動進到下一步。</source>
        <translation>ボタンでデスクトップのアクセシビリティをオンにします。オンになると自動で次へ進みます。</translation>
    </message>
    <message>
        <source>Fn 鍵由鍵盤自己處理，不會傳給電腦，換一個快捷鍵就能用。</source>
        <translation>Fn キーはキーボード内で処理され、コンピュータには届きません。別のショートカットにすれば使えます。</translation>
    </message>
    <message>
        <source>改用右邊 Ctrl</source>
        <translation>右 Ctrl にする</translation>
    </message>
    <message>
        <source>保留 %1 天</source>
        <translation>%1 日間保存</translation>
    </message>
    <message>
        <source>其他 App（如密碼視窗）獨占鍵盤導致快捷鍵暫時失效時，Murvo Voice 會立即通知你，並在系統匣圖示顯示紅點警示。</source>
        <translation>ほかのアプリ（パスワード入力画面など）がキーボードを占有してショートカットが一時無効になると、Murvo Voice がすぐに通知し、トレイアイコンに赤い点を表示します。</translation>
    </message>
    <message>
        <source>想讓警示停留到手動關閉：在桌面的通知設定中讓 Murvo Voice 的通知不自動消失</source>
        <translation>警告を手動で閉じるまで表示するには、デスクトップの通知設定で Murvo Voice の通知が自動で消えないようにしてください</translation>
    </message>
    <message>
        <source>按下快捷鍵前的聲音也能收進來，第一個字不會被吃掉。聲音只暫存在記憶體最近 1 秒，不存檔也不上傳。藍牙耳機不待命，避免音樂變成單聲道低音質。</source>
        <translation>ショートカットを押す前の音も取り込めるので、最初の一語が欠けません。音声はメモリに直近 1 秒だけ一時保存され、保存もアップロードもされません。Bluetooth ヘッドセットでは待機せず、音楽がモノラルの低音質になるのを防ぎます。</translation>
    </message>
    <message>
        <source>目前沒有可輸入的欄位，文字已複製</source>
        <translation>入力欄がないため、テキストをコピーしました</translation>
    </message>
    <message>
        <source>這個安裝不會自行更新：請用系統的套件管理員更新 Murvo Voice，或以新版原始碼重新建置。</source>
        <translation>このインストールは自動で更新されません。システムのパッケージマネージャーで Murvo Voice を更新するか、新しいソースコードから再ビルドしてください。</translation>
    </message>
    <message>
        <source>目前無法檢查更新</source>
        <translation>現在アップデートを確認できません</translation>
    </message>
    <message>
        <source>這個安裝不會自行更新</source>
        <translation>このインストールは自動で更新されません</translation>
    </message>
    <message>
        <source>更新程式正忙或無法連線，請稍後再試。</source>
        <translation>アップデーターが処理中か、接続できません。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message>
        <source>Murvo Voice 的資料檔已損壞，已改用新的空白資料檔。舊的資料檔保留在：</source>
        <translation>Murvo Voice のデータファイルが破損していたため、新しい空のデータファイルを使用しています。古いデータファイルの保存先：</translation>
    </message>
    <message>
        <source>Murvo Voice 無法開啟它的資料檔，必須結束。請確認這個資料夾存在且可以寫入：</source>
        <translation>Murvo Voice はデータファイルを開けないため終了します。このフォルダが存在し、書き込みできることを確認してください：</translation>
    </message>
    <message>
        <source>Murvo Voice 無法啟動</source>
        <translation>Murvo Voice を起動できません</translation>
    </message>
    <message>
        <source>Murvo Voice 的資料檔已重建</source>
        <translation>Murvo Voice のデータファイルを作り直しました</translation>
    </message>
    <message>
        <source>診斷</source>
        <translation>診断</translation>
    </message>
    <message>
        <source>當機與停頓報告</source>
        <translation>クラッシュとフリーズのレポート</translation>
    </message>
    <message>
        <source>保存在：</source>
        <translation>保存先：</translation>
    </message>
    <message>
        <source>打開資料夾</source>
        <translation>フォルダを開く</translation>
    </message>
    <message>
        <source>正在開啟瀏覽器…</source>
        <translation>ブラウザを開いています…</translation>
    </message>
    <message>
        <source>正在等待你在瀏覽器完成登入。瀏覽器沒有開啟的話，請複製下方網址，在瀏覽器開啟。</source>
        <translation>ブラウザでのサインイン完了を待っています。ブラウザが開かない場合は、下のアドレスをコピーしてブラウザで開いてください。</translation>
    </message>
    <message>
        <source>無法開啟瀏覽器。請複製下方網址，在瀏覽器開啟並完成登入。</source>
        <translation>ブラウザを開けませんでした。下のアドレスをコピーしてブラウザで開き、サインインを完了してください。</translation>
    </message>
    <message>
        <source>複製網址</source>
        <translation>アドレスをコピー</translation>
    </message>
    <message>
        <source>重新開啟瀏覽器</source>
        <translation>ブラウザをもう一度開く</translation>
    </message>
    <message>
        <source>取消登入</source>
        <translation>サインインをキャンセル</translation>
    </message>
    <message>
        <source>找不到系統的金鑰圈服務（Secret Service），無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>キーリングサービス（Secret Service）が見つからないため、サインイン情報を保存できません。今回の実行中はサインインしたままですが、次回の起動時にもう一度サインインが必要です。</translation>
    </message>
    <message>
        <source>系統金鑰圈已鎖定，或解鎖被取消，無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>キーリングがロックされているか、ロック解除がキャンセルされたため、サインイン情報を保存できません。今回の実行中はサインインしたままですが、次回の起動時にもう一度サインインが必要です。</translation>
    </message>
    <message>
        <source>系統的金鑰圈服務中沒有可用的金鑰圈（建立金鑰圈的提示被關閉，或無法顯示），無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>キーリングサービスに使えるキーリングがないため（作成の確認が閉じられたか、表示できませんでした）、サインイン情報を保存できません。今回の実行中はサインインしたままですが、次回の起動時にもう一度サインインが必要です。</translation>
    </message>
    <message>
        <source>無法把登入資訊寫入系統金鑰圈。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>サインイン情報をキーリングに書き込めませんでした。今回の実行中はサインインしたままですが、次回の起動時にもう一度サインインが必要です。</translation>
    </message>
</context>
</TS>
